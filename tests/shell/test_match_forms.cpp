#include <QFile>
#include <QGraphicsScene>
#include <QtTest>

#include <memory>

#include "ShellFixture.h"
#include "account/SettingsModal.h"
#include "account/SettingsPanel.h"
#include "core/LaunchArgs.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/LineEdit.h"
#include "engine/TextEdit.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/Parchment.h"
#include "match/Main.h"
#include "match/chrome/Crest.h"
#include "match/phase/GameOverFlow.h"
#include "match/phase/MatchOverlays.h"
#include "match/phase/MatchPhases.h"
#include "match/phase/PhaseFlow.h"
#include "net/GameClient.h"
#include "news/SuggestionForm.h"
#include "panels/GameOverPanel.h"
#include "panels/MenuPanel.h"
#include "shell/App.h"
#include "state/LocalGameState.h"
#include "support/MemorySettings.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

// The settings modal and the suggestion form as the in-match menu opens
// them, in the real shell with its match screen: how they fit the window,
// what a suggestion sent from a live match carries, and where the keyboard
// goes when one closes.
class TestMatchForms : public QObject {
  Q_OBJECT

  StandInServer _server;

  // One window with a settings store and the shell, started on the match
  // screen by its flags.
  struct Shell : ShellFixture {
    Shell(const QStringList& args, const QSize& size) : ShellFixture(args, size) { ui->frames(2); }

    Main* match() const { return app->match_screen(); }
    MatchOverlays* overlays() const { return match()->phases()->flow()->overlays(); }
    Control* layer(const QString& name) const { return match()->find_as<Control>(name); }
    SettingsModal* settings() const { return qobject_cast<SettingsModal*>(layer(QStringLiteral("SettingsLayer"))); }
    SuggestionForm* form() const { return qobject_cast<SuggestionForm*>(layer(QStringLiteral("SuggestionLayer"))); }
    Control* focused() const {
      QGraphicsItem* item = (*ui)->graphics_scene()->focusItem();
      return item ? qobject_cast<Control*>(item->toGraphicsObject()) : nullptr;
    }

    // The crest opens the menu; the menu's entry of that node name is pressed.
    bool press_menu_entry(const QString& entry) {
      if (!ui->click(match()->crest())) return false;
      ui->frames(3);
      MenuPanel* menu = overlays()->menu_panel();
      if (!menu || !overlays()->menu_shown()) return false;
      if (!ui->click(menu->button(entry))) return false;
      ui->frames(3);
      return true;
    }
  };

  QString host_flag() const { return QStringLiteral("--host=") + _server.host(); }

  // The window's rectangle holds `rect` whole.
  static bool inside(const QSize& window, const QRectF& rect) {
    return !rect.isEmpty() && QRectF(QPointF(0, 0), QSizeF(window)).contains(rect);
  }

private slots:
  void initTestCase() { QVERIFY(_server.start()); }
  void init() {
    test_support::reset_home();
    _server.reset();
    SuggestionForm::clear_draft();
  }
  void cleanup() {
    SuggestionForm::clear_draft();
    LaunchArgs::clear_command_line_for_tests();
  }

  // In a window of a phone's shape the box is scaled to the window less the
  // margin the match screen gives it (16 of a 430-high mock-up, about 21.77
  // at 585 high): bound by the height at 585, grown past its own size in a
  // larger window. Every part a player needs lies inside the window and the
  // modal's own Done closes it.
  void the_settings_box_fits_a_phone_shaped_window_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("factor");
    QTest::newRow("1300 x 585") << QSize(1300, 585) << (585 - 2 * 16.0 * 585 / 430) / 660;
    QTest::newRow("1900 x 790") << QSize(1900, 790) << (790 - 2 * 16.0 * 790 / 430) / 660;
  }

  void the_settings_box_fits_a_phone_shaped_window() {
    QFETCH(QSize, window);
    QFETCH(double, factor);
    Shell s({QStringLiteral("--sandbox")}, window);
    QVERIFY(s.press_menu_entry(QStringLiteral("Settings")));
    SettingsModal* modal = s.settings();
    QVERIFY(modal && modal->panel);
    QVERIFY2(qAbs(modal->fit_scale() - factor) < 0.001, qPrintable(QString::number(modal->fit_scale())));
    const QRectF box = modal->box()->global_rect();
    QVERIFY(qAbs(box.center().x() - window.width() / 2.0) < 1.0);
    QVERIFY(qAbs(box.center().y() - window.height() / 2.0) < 1.0);
    QVERIFY(inside(window, box));
    QVERIFY(inside(window, modal->panel->done_button()->global_rect()));
    QVERIFY(inside(window, modal->panel->nav_item(QStringLiteral("privacy"))->global_rect()));
    if (window == QSize(1300, 585))
      QVERIFY((*s.ui)->grab_png(test_support::binary_dir() + "/gallery/match-forms-settings.png"));
    QVERIFY(s.ui->click(modal->panel->done_button()));
    s.ui->frames(3);
    QVERIFY(!s.settings());
    QVERIFY(s.overlays()->menu_open());
  }

  // The suggestion sheet opened from the match in the same window fits it,
  // its buttons in reach; Cancel brings the menu back.
  void the_suggestion_sheet_fits_a_phone_shaped_window() {
    const QSize window(1300, 585);
    Shell s({QStringLiteral("--sandbox")}, window);
    QVERIFY(s.press_menu_entry(QStringLiteral("Suggest")));
    SuggestionForm* form = s.form();
    QVERIFY(form && form->isVisible());
    s.ui->frames(3);
    QVERIFY(inside(window, form->parchment()->stack_rect()));
    QVERIFY(inside(window, form->send_button()->global_rect()));
    QVERIFY(inside(window, form->cancel_button()->global_rect()));
    QVERIFY(inside(window, form->text_box()->global_rect()));
    QVERIFY((*s.ui)->grab_png(test_support::binary_dir() + "/gallery/match-forms-suggestion.png"));
    QVERIFY(s.ui->click(form->cancel_button()));
    s.ui->frames(3);
    QVERIFY(!s.form());
    QVERIFY(s.overlays()->menu_open());
  }

  // A suggestion sent from a live match started by its flags (the shell holds
  // no profile) goes out on the match's own session: no guest is made and
  // the token the live match runs on stays. The address offered is that of
  // the match's player when it is an account, and the thanks show on the
  // match screen.
  void a_suggestion_sent_from_a_live_match_keeps_its_session_data() {
    QTest::addColumn<bool>("account");
    QTest::newRow("guest") << false;
    QTest::newRow("account") << true;
  }

  void a_suggestion_sent_from_a_live_match_keeps_its_session() {
    QFETCH(bool, account);
    const QString email = QStringLiteral("ada@example.org");
    QStringList flags{host_flag(), QStringLiteral("--live")};
    if (account) {
      const QVariantMap made =
          _server.call("POST", QStringLiteral("/api/accounts"), {{"email", email}, {"password", "long enough"}});
      QVERIFY(!Rec::text(made, QStringLiteral("token")).isEmpty());
      flags << QStringLiteral("--token=") + Rec::text(made, QStringLiteral("token"));
    }
    Shell s(flags, QSize(1600, 900));
    GameClient* client = s.app->client();
    QTRY_VERIFY_WITH_TIMEOUT(client->is_joined(), 15000);
    s.ui->frames(3);
    const QString token = client->token();
    QVERIFY(!token.isEmpty());
    QVERIFY(s.app->profile().is_empty());

    QVERIFY(s.press_menu_entry(QStringLiteral("Suggest")));
    SuggestionForm* form = s.form();
    QVERIFY(form);
    QCOMPARE(form->email_field()->text(), account ? email : QString());
    QVERIFY(s.ui->click(form->text_box()));
    s.ui->type(QStringLiteral("The crest could show the round number."));
    QVERIFY(form->can_send());
    QVERIFY(s.ui->click(form->send_button()));
    QTRY_VERIFY_WITH_TIMEOUT(!s.form(), 10000);

    const QVariantMap seen = _server.seen(QStringLiteral("/api/suggestions"));
    QCOMPARE(Rec::text(seen, QStringLiteral("bearer")), token);
    const QVariantMap body = Rec::parse_object(Rec::text(seen, QStringLiteral("body")).toUtf8());
    QCOMPARE(Rec::text(body, QStringLiteral("game_id")), client->game_id());
    QCOMPARE(client->token(), token);
    QVERIFY(client->is_joined());
    QVERIFY(s.app->profile().is_empty());

    s.match()->notifications()->flush();
    QCOMPARE(s.match()->notifications()->current_text(), SuggestionForm::THANKS);
    s.app->notifications()->flush();
    QVERIFY(s.app->notifications()->current_text() != SuggestionForm::THANKS);
    QVERIFY(!s.overlays()->menu_open());
  }

  // Settings asked for again while open only switch section: the same modal
  // shows the section asked for, with its button focused; an empty section
  // keeps the one shown, and the modal reopens there next time.
  void settings_asked_for_while_open_switch_section() {
    Shell s({QStringLiteral("--sandbox")}, QSize(1600, 900));
    MatchPhases* phases = s.match()->phases();
    QVERIFY(s.press_menu_entry(QStringLiteral("Settings")));
    SettingsModal* modal = s.settings();
    QVERIFY(modal);
    QCOMPARE(modal->panel->section, QStringLiteral("display"));

    QVERIFY(phases->open_settings_layer(QStringLiteral("audio")));
    QCOMPARE(s.settings(), modal);
    QCOMPARE(modal->panel->section, QStringLiteral("audio"));
    QCOMPARE(s.focused(), modal->panel->nav_item(QStringLiteral("audio")));
    int layers = 0;
    for (Control* child : s.match()->child_controls()) layers += child->objectName() == QLatin1String("SettingsLayer");
    QCOMPARE(layers, 1);

    QVERIFY(phases->open_settings_layer(QString()));
    QCOMPARE(modal->panel->section, QStringLiteral("audio"));

    QVERIFY(s.ui->click(modal->panel->done_button()));
    s.ui->frames(3);
    QVERIFY(!s.settings());
    QVERIFY(s.ui->click(s.overlays()->menu_panel()->button(QStringLiteral("Settings"))));
    s.ui->frames(3);
    QVERIFY(s.settings());
    QCOMPARE(s.settings()->panel->section, QStringLiteral("audio"));
  }

  // A live match ends while a form opened from the menu is up: the form keeps
  // the keyboard while open, and closing it gives the keyboard to the
  // game-over sheet's first button, Rematch (the menu stays shut, the sheet
  // holds the screen).
  void a_form_closed_over_the_game_over_sheet_gives_it_the_focus_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("settings") << QStringLiteral("Settings");
    QTest::newRow("suggestion") << QStringLiteral("Suggest");
  }

  void a_form_closed_over_the_game_over_sheet_gives_it_the_focus() {
    QFETCH(QString, entry);
    Shell s({host_flag(), QStringLiteral("--live")}, QSize(1600, 900));
    GameClient* client = s.app->client();
    QTRY_VERIFY_WITH_TIMEOUT(client->is_joined(), 15000);
    s.ui->frames(3);
    QVERIFY(s.press_menu_entry(entry));
    const bool settings = entry == QLatin1String("Settings");
    QVERIFY(settings ? static_cast<Control*>(s.settings()) : s.form());

    // The server ends the match.
    QFile file(LocalGameState::RUINS_FIXTURE);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVariantMap over_state = Rec::parse_object(file.readAll());
    over_state.insert(QStringLiteral("state_version"), 1000);
    _server.control(QStringLiteral("push_state"),
                    {{"game_id", client->game_id()}, {"state", over_state}, {"team", client->team()}});
    GameOverFlow* over = s.match()->phases()->flow()->game_over();
    for (int i = 0; i < 400 && !(over->open() && over->panel() && over->panel()->isVisible()); ++i) {
      QCoreApplication::processEvents();
      s.ui->frame(50);
    }
    QVERIFY(over->open());
    s.ui->frames(40, 50);
    GameOverPanel* sheet = over->panel();
    QVERIFY(sheet);
    Control* first = sheet->rematch_button();
    QVERIFY(first->can_take_focus());
    // The sheet arrived under the open form, which keeps the keyboard: Enter
    // asks for no rematch through it.
    Control* form = settings ? static_cast<Control*>(s.settings()) : s.form();
    QGraphicsScene* scene = (*s.ui)->graphics_scene();
    QVERIFY(form->isAncestorOf(scene->focusItem()));
    s.ui->press(Qt::Key_Return);
    s.ui->frames(3);
    QCOMPARE(over->rematch_sent_count, 0);
    if (!settings) {
      // A field the player is typing in keeps the keyboard when the sheet
      // below takes it again.
      QVERIFY(s.ui->click(s.form()->email_field()));
      sheet->focus_first();
      s.ui->frames(3);
      QVERIFY(s.form()->email_field()->isAncestorOf(scene->focusItem()) ||
              scene->focusItem() == s.form()->email_field());
    }

    if (settings)
      QVERIFY(s.ui->click(s.settings()->panel->done_button()));
    else
      QVERIFY(s.ui->click(s.form()->cancel_button()));
    s.ui->frames(3);
    QVERIFY(!s.settings() && !s.form());
    QCOMPARE(s.focused(), first);
    QVERIFY(!s.overlays()->menu_open());
    QVERIFY(over->open());
  }
};

QTEST_MAIN(TestMatchForms)
#include "test_match_forms.moc"
