#include "match/phase/PhaseHost.h"

PhaseHost::~PhaseHost() = default;

QCoro::Task<QVariantMap> PhaseHost::request_rematch() { co_return QVariantMap(); }

QCoro::Task<bool> PhaseHost::leave() { co_return false; }
