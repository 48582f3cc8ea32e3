#pragma once

#include <QString>
#include <QVariantMap>

#include "engine/layout/PanelContainer.h"
#include "state/Team.h"

class Button;
class CheckButton;
class Label;
class LineEdit;

// The developer bar in the match screen's drawer ("DebugDrawer/DebugBar"):
// sandbox edits (fill a cell, reset the fixture), the log folder, a test
// error through the logging chain, and a live match against a chosen server
// (host, join, ready, drop). It shows two lines the screen writes: the status
// line (why a command was refused, the client's progress) and the selected
// card. It only emits requests; the match screen carries them out.
//
// Children (the names are a contract): "Margin/Rows" with "Sandbox"
// ("FillOpen", "FillTower", "Reset", "Logs", "TestError"), "Live" ("HostUrl",
// "GameId", "WaitOpponent", "HostButton", "JoinButton", "ReadyButton",
// "DisconnectButton", "Status") and "Battle" ("Selected").
class DebugBar : public PanelContainer {
  Q_OBJECT
public:
  static constexpr int FILL_COUNT = 10;
  static inline const QVariantMap TEST_CONTEXT = {{QStringLiteral("game_id"), QStringLiteral("g_debugbar")},
                                                  {QStringLiteral("team"), Team::BLUE},
                                                  {QStringLiteral("state_version"), 1}};
  static inline const QString TEST_ERROR_EVENT = QStringLiteral("test_error");
  static inline const QString NO_SELECTION = QStringLiteral("No card selected");
  static inline const QString NO_LOG_FILE =
      QStringLiteral("Open the logs folder (this launch writes no file: --log-file=off)");

  explicit DebugBar(QGraphicsItem* parent = nullptr);

  void set_host_url(const QString& url);
  void set_game_id(const QString& game_id);
  void set_status(const QString& text);
  void set_selected_card(const QString& text);
  QString host_url() const;
  QString game_id_text() const;
  QString status() const;
  QString selected_text() const;
  QString logs_tooltip() const;
  void raise_test_error();
  // Whether this build shows the test-error button (debug builds only).
  static bool shows_test_error();

signals:
  void fill_requested(int lane, const QString& column, int count);
  void reset_requested();
  void live_host_requested(const QString& host, bool wait_for_opponent);
  void live_join_requested(const QString& host, const QString& game_id);
  void live_disconnect_requested();
  void ready_requested();

private:
  void open_logs();

  LineEdit* _host = nullptr;
  LineEdit* _game_id = nullptr;
  CheckButton* _wait = nullptr;
  Label* _status = nullptr;
  Label* _selected = nullptr;
  Button* _logs = nullptr;
  int _test_errors = 0;
};
