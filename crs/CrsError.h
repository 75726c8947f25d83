#pragma once
// A coordinate system the program cannot use for a rectangle: an unknown
// name, a definition PROJ refuses, a centre outside the system's area, a
// corner PROJ cannot transform. The message names the system and is UTF-8
// (it quotes Cyrillic system names and PROJ's own English reasons).

#include "Errors.h"

class ECrsError : public EAppError {
public:
    explicit ECrsError(const std::string& message) : EAppError(message) {}
};
