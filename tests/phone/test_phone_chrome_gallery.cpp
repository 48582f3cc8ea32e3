#include <QDir>
#include <QtTest>

#include "ChromeHost.h"
#include "board/HoverTarget.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "panels/HoverCard.h"
#include "phone/MobileInfoSheet.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

// Pictures of the phone frame's bars, plates, tab, toggle and sheets, bound
// from the match fixtures, into build/gallery/phone-<piece>-<state>.png, to
// look at: nothing cut or overlapping, the text readable, every touch target
// at least 44 mock px.
class TestPhoneChromeGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  static QString path(const QString& name) { return test_support::binary_dir() + "/gallery/phone-" + name + ".png"; }

  static void save(ChromeHost& host, const QString& name) {
    host.settle();
    QVERIFY(host.view.grab_png(path(name)));
  }

  // Every part a player taps is at least the least touch size high.
  static void check_touch(ChromeHost& host) {
    const double least = ChromeHost::mpx(44) - 0.01;
    QVERIFY(host.bar->menu_button()->global_rect().width() >= least);
    QVERIFY(host.tab->global_rect().width() >= least);
    QVERIFY(host.tab->global_rect().height() >= least);
    if (host.reach->isVisible()) QVERIFY(host.reach->global_rect().height() >= least);
    QVERIFY(host.bar->global_rect().height() >= least);
  }

private slots:
  void initTestCase() {
    _store = test_support::open_memory_settings();
    _store->set_value("text_size", 100);
    QDir().mkpath(test_support::binary_dir() + "/gallery");
  }
  void cleanupTestCase() { delete _store; }

  void bars_and_plates_per_fixture_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QSize>("size");
    for (const char* f : {"preparation", "battle", "reveal", "round_end", "ruins"})
      QTest::newRow(qPrintable(f)) << f << "blue" << QSize(1300, 585);
    QTest::newRow("battle-red-narrow") << "battle"
                                       << "red" << QSize(1170, 585);
  }

  void bars_and_plates_per_fixture() {
    QFETCH(QString, fixture);
    QFETCH(QString, viewer);
    QFETCH(QSize, size);
    ChromeHost host(size);
    host.bind(ChromeHost::fixture(fixture), viewer);
    check_touch(host);
    // The bar's row ends before the opponent's plate.
    QVERIFY(host.bar->find_as<Control>("Row")->global_rect().right() <= host.opponent->global_rect().left());
    save(host, QStringLiteral("chrome-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
  }

  void tutorial_chip_and_reach_on() {
    ChromeHost host({1170, 585});
    host.bind(ChromeHost::fixture("battle"));
    host.bar->set_tutorial_chip("12/57", UiTokens::GOLD);
    host.reach->bind(true, true);
    host.place_plates();
    save(host, "topbar-tutorial");
    QVERIFY(host.bar->find_as<Control>("Row")->global_rect().right() <= host.opponent->global_rect().left());
  }

  void status_sheet_open() {
    for (const char* f : {"battle", "ruins"}) {
      ChromeHost host;
      const QVariantMap state = ChromeHost::fixture(QString::fromLatin1(f));
      host.bind(state);
      host.status->bind_state(MatchStateView(state), "blue");
      host.status->open();
      save(host, QStringLiteral("status-") + f);
      QVERIFY(!host.status->log_rows().isEmpty());
    }
  }

  void info_sheet_on_a_unit() {
    ChromeHost host;
    const QVariantMap state = ChromeHost::fixture("battle");
    host.bind(state);
    auto* sheet = new MobileInfoSheet();
    host.view.root()->add_child(sheet);
    sheet->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    const double s = 585.0 / 430.0;
    sheet->set_fit(585.0 / 430.0 * 44.0 / 52.0, QRectF(106 * s, 50 * s, 1300 - (106 + 92) * s, 585 - (50 + 56) * s));
    sheet->open_on(HoverCard::describe(HoverTarget::card("blue-4", {}), MatchStateView(state)),
                   QRectF(640, 360, 90, 70));
    save(host, "info-knight");
  }
};

QTEST_MAIN(TestPhoneChromeGallery)
#include "test_phone_chrome_gallery.moc"
