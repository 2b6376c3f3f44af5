#pragma once
// The program's side of the File Explorer: opening its files through the open dispatcher and its
// File Properties dialog.

// Gives the File Explorer the program as its host.
void ConnectFileExplorer();
