/*
 * Renders the settings panel in the state demo_confirm puts it in, once at text size 100 and once
 * at 130, and saves both pictures side by side in one PNG. The shots share a store opened before
 * the first panel exists; what is written to it between calls is what makes the two pictures
 * differ. The test asserts only that the file was saved, so the look itself is left to a person.
 */
#include <QDir>
#include <QPainter>
#include <QtTest>

#include "SettingsTestKit.h"
#include "account/DisplayScreens.h"
#include "account/SettingsPanel.h"
#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/Viewport.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "support/TestSupport.h"

class TestFormsGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  QImage confirm_shot() {
    Viewport view;
    view.resize(1100, 720);
    view.show();
    view.set_canvas_size({1100, 720});
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    auto* host = new Control(view.root());
    host->set_rect({30, 20, 1040, 660});
    auto* panel = new SettingsPanel();
    panel->open_links = false;
    host->add_child(panel);
    _store->set_value("window_mode", "windowed");
    _store->set_value("window_size", "1280x720");
    panel->demo_confirm(9.4);
    // Work the panel put off must run before the grab, or the picture would show it half updated.
    FrameClock::instance().flush_deferred();
    QCoreApplication::processEvents();
    return view.grab_image();
  }

private slots:
  void initTestCase() {
    test_support::reset_home();
    _store = new SettingsStore();
    _store->open(QString(), true);
    // A fixed screen list keeps the picture independent of the displays of the machine running the
    // test.
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1920, 1040)}}, 0);
  }
  void cleanupTestCase() {
    DisplayScreens::clear_fake();
    delete _store;
  }

  void gallery() {
    QList<QImage> shots;
    _store->set_value("text_size", 100);
    shots << confirm_shot();
    _store->set_value("text_size", 130);
    shots << confirm_shot();
    _store->set_value("text_size", 100);
    QImage out(1100 * 2, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // Shot 0 lands at x = 0 and shot 1 at x = 1100, which fills the 2200 pixel width.
    for (int i = 0; i < shots.size(); ++i) p.drawImage(QPointF(1100 * i, 0), shots[i]);
    p.end();
    const QString path = test_support::binary_dir() + "/gallery/forms.png";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(out.save(path));
  }
};

QTEST_MAIN(TestFormsGallery)
#include "test_forms_gallery.moc"
