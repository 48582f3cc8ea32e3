/*
 * Defines the interface's virtual destructor out of line, anchoring its vtable here.
 */
#include "match/MotionBoard.h"

MotionBoard::~MotionBoard() = default;
