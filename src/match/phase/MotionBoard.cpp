/*
 * Gives the board interface its one out-of-line definition, the destructor.
 */
#include "match/phase/MotionBoard.h"

MotionBoard::~MotionBoard() = default;
