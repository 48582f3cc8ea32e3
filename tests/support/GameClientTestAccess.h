#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "net/GameClient.h"

// The one way tests (and the fuzzer and benchmarks) reach into a GameClient:
// they set what the client otherwise only learns from the server, and feed its
// live handlers the payloads a server would send. Everything else goes through
// the client's own operations.
class GameClientTestAccess {
public:
  static void set_game_id(GameClient& c, const QString& id) { c._parts.live->_game_id = id; }
  static void set_team(GameClient& c, const QString& team) { c._parts.live->_team = team; }
  static void set_token(GameClient& c, const QString& token) { c._parts.requests->hold_token(token); }
  static void set_player_id(GameClient& c, const QString& id) { c._parts.account->_player_id = id; }
  static void set_last_error(GameClient& c, const QString& text) { c._parts.requests->set_last_error(text); }
  static void set_last_error_code(GameClient& c, int code) { c._parts.requests->set_last_error_code(code); }
  static void set_list_counts(GameClient& c, const QVariantMap& counts) { c._parts.games->_list_counts = counts; }

  static void server_event(GameClient& c, const QString& name, const QVariant& data) {
    c._parts.live->on_server_event(name, data);
  }
  static void join_ack(GameClient& c, const QVariant& payload) { c._parts.live->on_join_ack(payload); }
  static void action_ack(GameClient& c, const QString& action_type, const QVariant& payload) {
    c._parts.live->on_action_ack(0, action_type, payload);
  }
  static bool apply_game_state(GameClient& c, const QVariant& state) { return c._parts.live->apply_game_state(state); }
};
