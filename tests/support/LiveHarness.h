#pragma once

#include <QString>
#include <QTest>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "core/Clock.h"
#include "net/GameClient.h"
#include "net/SocketIOClient.h"
#include "net/SocketIOCodec.h"
#include "support/GameClientTestAccess.h"

// Drives a GameClient's live side packet by packet, without any server: the
// socket is told the namespace opened, and acknowledgements and events are
// handed to it as the frames a server would send.
struct LiveHarness {
  static void open_namespace(GameClient& client) { client.socket()->handle_frame(QStringLiteral("40{\"sid\":\"t\"}")); }

  // Answers the most recent acknowledged event the client sent.
  static void answer_last(GameClient& client, const QVariant& payload) {
    const qint64 id = client.socket()->next_ack_id() - 1;
    client.socket()->handle_frame(QStringLiteral("43%1%2").arg(id).arg(SocketIOCodec::to_json(QVariantList{payload})));
  }

  // An invalid `data` sends the event with no data at all.
  static void server_event(GameClient& client, const QString& name, const QVariant& data) {
    const QVariantList packet = data.isValid() ? QVariantList{name, data} : QVariantList{name};
    client.socket()->handle_frame(QStringLiteral("42") + SocketIOCodec::to_json(packet));
  }

  static QVariantMap state(qint64 version, const QString& phase = QStringLiteral("battle")) {
    return {{QStringLiteral("state_version"), version},
            {QStringLiteral("phase"), phase},
            {QStringLiteral("cards"), QVariantList{}}};
  }

  // The game `client` follows, as if it had entered that game's lobby or seat.
  static void hold_game(GameClient& client, const QString& id) { GameClientTestAccess::set_game_id(client, id); }

  // Seats `client` in game `id` as `team`, holding `game_state`.
  static void join(GameClient& client, const QString& id, const QString& team, const QVariant& game_state) {
    hold_game(client, id);
    open_namespace(client);  // the client sends its join here
    answer_last(client, QVariantMap{{QStringLiteral("team"), team},
                                    {QStringLiteral("opponent"),
                                     QVariantMap{{QStringLiteral("username"), QStringLiteral("Rook")}}},
                                    {QStringLiteral("game_state"), game_state}});
  }

  // The server refuses the namespace connect with `refusal` as its error record.
  static void refuse_namespace(GameClient& client, const QVariantMap& refusal) {
    client.socket()->handle_frame(QStringLiteral("44") + SocketIOCodec::to_json(refusal));
  }

  // Closes the connection from the server's side, as a network loss would look.
  static void server_close(GameClient& client) { client.socket()->handle_frame(QStringLiteral("1")); }

  // Lets the attempt under way fail (a refused loopback connection takes a moment).
  static bool settle(GameClient& client) {
    return QTest::qWaitFor([&] { return !client.socket()->is_connecting(); }, 5000);
  }

  // A match joined as `team`, the connection lost, and the first reconnect
  // attempt (due 1 s later) started. With `fail_it`, that attempt has failed
  // too, so the next one is due 2 s later. `client.host` should name a port
  // nobody listens on.
  static bool lose_and_attempt(ManualClockScope& clock, GameClient& client, const QString& team, bool fail_it) {
    join(client, QStringLiteral("g1"), team, state(1));
    server_close(client);
    clock.advance(1000);
    if (fail_it && !settle(client)) return false;
    return client.reconnecting() && client.reconnect_attempts() == 1;
  }
};
