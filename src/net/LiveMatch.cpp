/*
 * Defines the match interface's virtual destructor out of line, as defaulted.
 */
#include "net/LiveMatch.h"

LiveMatch::~LiveMatch() = default;
