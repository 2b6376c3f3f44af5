#pragma once
// The library is built with hidden visibility; only the classes marked here are exported.

#define SIFTON_EXPORT __attribute__((visibility("default")))
