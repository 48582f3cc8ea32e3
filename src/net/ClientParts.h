#pragma once

class AccountCalls;
class ClientRequests;
class GamesCalls;
class LiveSeat;
class ReconnectPolicy;

// The parts a GameClient owns and does its work through. Each part reaches the
// others here; the client fills it in while it builds them, and a part reads
// only the parts built before it while it is being built.
struct ClientParts {
  ClientRequests* requests = nullptr;
  ReconnectPolicy* reconnect = nullptr;
  AccountCalls* account = nullptr;
  GamesCalls* games = nullptr;
  LiveSeat* live = nullptr;
};
