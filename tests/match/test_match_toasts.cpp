// A server's refusal shown as a toast on the match screen, on the desktop and
// in the phone frame: whatever the text (one endless word, hundreds of
// lines, markup, a right-to-left override), the toast stays inside the
// overlay area at the size a short one has, shows a few lines at most and
// ends with "…" where it cuts, every line reading as written.
#include <QTextLayout>
#include <QtTest>

#include "core/FrameClock.h"
#include "engine/Label.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "phone/MobileShell.h"
#include "state/LocalGameState.h"
#include "support/FakeLiveMatch.h"
#include "support/LogCapture.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

const QString ELLIPSIS = QStringLiteral("\u2026");

struct Screen {
  TestViewport ui;
  FakeLiveMatch live;
  Main* main = nullptr;
  Screen(const QSize& size, bool phone) : ui(size) {
    UiTokens::force_mobile = phone;
    main = new Main();
    main->client = &live;
    main->live_flags = false;
    main->fixture_path = LocalGameState::BATTLE_FIXTURE;
    ui.root()->add_child(main);
    FrameClock::instance().flush_deferred();
    ui.frames(3);
  }
  ~Screen() { UiTokens::force_mobile = false; }
  // The server refuses an action with `message`; the toast shows.
  Label* refuse(const QString& message) {
    Notifications* layer = main->notifications();
    if (layer->current_kind() == QStringLiteral("toast")) layer->dismiss(layer->current_id());
    emit live.action_failed(message);
    layer->flush();
    ui.frames(2);
    return layer->chip()->find_as<Label>(QStringLiteral("Subline"));
  }
  // Where ribbons and toasts may go: the phone frame's free area, else the window.
  QRectF overlay_area() const {
    if (MobileShell* shell = main->mobile_shell()) return shell->overlay_rect();
    return QRectF(QPointF(0, 0), QSizeF(ui.root()->size()));
  }
};

// A drawn line of Latin text reads from left to right: each character stands
// to the right of the one before it.
bool reads_left_to_right(const QString& line, const QFont& font) {
  QTextLayout layout(line, font);
  layout.beginLayout();
  QTextLine text_line = layout.createLine();
  text_line.setLineWidth(1e6);
  layout.endLayout();
  for (int i = 1; i <= int(line.size()); ++i)
    if (text_line.cursorToX(i) <= text_line.cursorToX(i - 1)) return false;
  return true;
}

}  // namespace

class TestMatchToasts : public QObject {
  Q_OBJECT
  SettingsStore* _store = nullptr;

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->apply_all();
  }
  void cleanupTestCase() { delete _store; }
  void init() { Notifications::hold_dwell = true; }
  void cleanup() { Notifications::hold_dwell = false; }

  void a_refusal_toast_keeps_inside_the_overlay_at_a_readable_size_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("picture");
    QStringList lines;
    for (int i = 1; i <= 500; ++i) lines << QStringLiteral("Refused, line %1").arg(i);
    const QList<std::tuple<const char*, QString, bool>> messages = {
        {"10,000 characters without a space", QString(10000, QLatin1Char('W')), true},
        {"500 lines", lines.join('\n'), true},
        {"markup", QStringLiteral("<b>Not</b> <i>your</i> turn <img src=x> &amp; [b]now[/b]"), false},
        {"a right-to-left override", QStringLiteral("\u202E") + QStringLiteral("Refused because ").repeated(40), true},
    };
    const QList<std::tuple<const char*, QSize, bool>> forms = {
        {"desktop", QSize(1280, 720), false},
        {"phone", QSize(1300, 585), true},
        {"narrow phone", QSize(1000, 600), true},
    };
    for (const auto& [what, message, cut] : messages)
      for (const auto& [form, size, phone] : forms)
        QTest::addRow("%s, %s", what, form)
            << message << cut << size << phone
            << (message.size() == 10000 ? QStringLiteral("match-toast-%1.png").arg(QString(form).replace(' ', '-'))
                                        : QString());
  }
  void a_refusal_toast_keeps_inside_the_overlay_at_a_readable_size() {
    QFETCH(QString, message);
    QFETCH(bool, cut);
    QFETCH(QSize, window);
    QFETCH(bool, phone);
    QFETCH(QString, picture);
    Screen s(window, phone);
    QCOMPARE(bool(s.main->mobile_shell()), phone);
    Notifications* layer = s.main->notifications();

    const Label* short_one = s.refuse(QStringLiteral("Not your turn."));
    QVERIFY(short_one);
    const double readable = short_one->font_size() * layer->overlay_shown_scale();

    LogCapture log;
    const Label* text = s.refuse(message);
    QCOMPARE(layer->current_kind(), QStringLiteral("toast"));
    QCOMPARE(layer->current_text(), message);
    const QRectF chip = layer->chip_rect();
    const QRectF area = s.overlay_area();
    QVERIFY2(area.contains(chip), qPrintable(QStringLiteral("the toast at %1,%2 %3x%4 leaves %5,%6 %7x%8")
                                                 .arg(chip.x())
                                                 .arg(chip.y())
                                                 .arg(chip.width())
                                                 .arg(chip.height())
                                                 .arg(area.x())
                                                 .arg(area.y())
                                                 .arg(area.width())
                                                 .arg(area.height())));
    QCOMPARE(text->font_size() * layer->overlay_shown_scale(), readable);

    const QStringList shown = text->visible_lines();
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.size() <= Notifications::TOAST_LINES);
    QFont font = text->text_font();
    font.setPixelSize(text->font_size());
    const QFontMetricsF metrics(font);
    for (const QString& line : shown) {
      QVERIFY(metrics.horizontalAdvance(line) <= text->size().width() + 0.5);
      QVERIFY2(reads_left_to_right(line, font), qPrintable(line));
    }
    if (cut) {
      QVERIFY(shown.last().endsWith(ELLIPSIS));
      // The message is in the log, as whole as the log keeps any text.
      bool logged = false;
      for (const LogRecord& r : log.records)
        logged = logged || r.value(QStringLiteral("text")).toString() == Log::cut(message);
      QVERIFY(logged);
    } else {
      QCOMPARE(shown.join(' '), message);
    }
    if (!picture.isEmpty()) QVERIFY(s.ui->grab_png(test_support::binary_dir() + "/gallery/" + picture));
  }
};

QTEST_MAIN(TestMatchToasts)
#include "test_match_toasts.moc"
