#include <QDir>
#include <QtTest>

#include "ChromeHost.h"
#include "board/HoverTarget.h"
#include "engine/Button.h"
#include "foundation/settings/SettingsStore.h"
#include "match/MatchPhone.h"
#include "panels/HoverCard.h"
#include "phone/MobileInfoSheet.h"
#include "support/MemorySettings.h"

// Pictures of the phone frame's bars, plates, tab, toggle and sheets on the
// built phone match screen, each piece cut out of the whole screen, into
// build/gallery/phone-<piece>-<state>.png, to look at: nothing cut or
// overlapping, the text readable, every touch target at least 44 mock px.
class TestPhoneChromeGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  static QString path(const QString& name) { return test_support::binary_dir() + "/gallery/phone-" + name + ".png"; }

  // The piece's on-screen rectangle, with a few pixels round it.
  static void save(ChromeHost& host, const Control* piece, const QString& name) {
    host.settle();
    QVERIFY(piece);
    const QImage screen = host.ui->grab_image();
    const QRect r = piece->global_rect().adjusted(-4, -4, 4, 4).toAlignedRect().intersected(screen.rect());
    QVERIFY(screen.copy(r).save(path(name)));
  }

  // Every part a player taps is at least the least touch size.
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

  void pieces_per_fixture_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QSize>("size");
    for (const char* f : {"preparation", "battle", "reveal", "round_end", "ruins"})
      QTest::newRow(f) << QString::fromLatin1(f) << "blue" << QSize(1300, 585);
    QTest::newRow("battle-red-1170") << "battle"
                                     << "red" << QSize(1170, 585);
  }

  void pieces_per_fixture() {
    QFETCH(QString, fixture);
    QFETCH(QString, viewer);
    QFETCH(QSize, size);
    ChromeHost host(size);
    host.bind(ChromeHost::fixture(fixture), viewer);
    check_touch(host);
    // The bar's row ends before the opponent's plate; the plates stay on the screen.
    QVERIFY(host.bar->find_as<Control>("Row")->global_rect().right() <= host.opponent->global_rect().left());
    const QRectF window(QPointF(0, 0), QSizeF(size));
    QVERIFY(window.contains(host.opponent->global_rect()));
    QVERIFY(window.contains(host.plate->global_rect()));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    save(host, host.bar, "topbar-" + tag);
    save(host, host.opponent, "opponent-" + tag);
    save(host, host.plate, "plate-" + tag);
    save(host, host.tab, "statustab-" + tag);
    if (host.reach->isVisible()) save(host, host.reach, "reach-" + tag);
  }

  void tutorial_chip_and_reach_on() {
    ChromeHost host({1170, 585});
    host.bind(ChromeHost::fixture("battle"));
    host.bar->set_tutorial_chip("12/57", UiTokens::GOLD);
    host.press(host.reach);
    QVERIFY(host.reach->is_on());
    save(host, host.bar, "topbar-tutorial");
    save(host, host.reach, "reach-on");
    QVERIFY(host.bar->find_as<Control>("Row")->global_rect().right() <= host.opponent->global_rect().left());
  }

  void status_sheet_open() {
    for (const char* f : {"battle", "preparation"}) {
      ChromeHost host;
      host.bind(ChromeHost::fixture(QString::fromLatin1(f)));
      host.press(host.tab);
      QVERIFY(host.status->is_open());
      save(host, host.main, QStringLiteral("status-") + f);
      QVERIFY(!host.status->log_rows().isEmpty());
    }
  }

  void info_sheet_on_a_unit() {
    ChromeHost host;
    host.bind(ChromeHost::fixture("battle"));
    MobileInfoSheet* sheet = host.main->info_sheet();
    QVERIFY(sheet);
    QVERIFY(host.main->phone()->open_info_at(8, "B"));
    save(host, host.main, "info-knight");
    QVERIFY(host.shell->overlay_rect().adjusted(-1, -1, 1, 1).contains(sheet->card_rect()));
  }
};

QTEST_MAIN(TestPhoneChromeGallery)
#include "test_phone_chrome_gallery.moc"
