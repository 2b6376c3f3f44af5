#pragma once
// One area's commands: the frame builds each area once and lets it register its command and
// update handlers on the frame, in the one list where the frame is built.
class CCommandArea {
public:
    virtual ~CCommandArea() = default;

    virtual void Register() = 0;
};
