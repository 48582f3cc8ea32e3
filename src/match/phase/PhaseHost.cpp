/*
 * Default answers for hosts that override neither request: an empty rematch record, and false.
 */
#include "match/phase/PhaseHost.h"

PhaseHost::~PhaseHost() = default;

QCoro::Task<RematchView> PhaseHost::request_rematch() { co_return RematchView(); }

QCoro::Task<bool> PhaseHost::leave() { co_return false; }
