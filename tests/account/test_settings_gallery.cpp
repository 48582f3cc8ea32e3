/*
 * Builds a fresh view and panel for each picture, lets an optional callback bring the panel into a
 * state, and grabs the result. The gallery then lays the pictures out in a captioned grid and
 * saves it as one PNG. All panels read the same store, so a setting must be written before the
 * shot that should show it, and it stays in force for later shots. The checks cover only that each
 * panel was drawn and that the file was saved.
 */
#include <QDir>
#include <QPainter>
#include <QtTest>

#include "SettingsTestKit.h"
#include "account/DisplayScreens.h"
#include "account/SettingsPanel.h"
#include "account/settings/KeyCap.h"
#include "engine/ColorRect.h"
#include "engine/Viewport.h"
#include "foundation/settings/Keybinds.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

using namespace settings_kit;

// Renders the settings panel section by section into build/gallery/settings.png
// so a person can judge the look: every section at text size 100, Display and
// Controls at 130, one key listening and one conflict banner.
class TestSettingsGallery : public QObject {
  Q_OBJECT

  SettingsStore* _store = nullptr;

  struct Shot {
    QString title;
    QImage image;
  };

  // One panel on the page colour, with room round it for the frame's shadow.
  QImage shot(const QString& section, const std::function<void(SettingsPanel*, Viewport&)>& prepare = {}) {
    Viewport view;
    view.resize(1100, 720);
    view.show();
    view.set_canvas_size({1100, 720});
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    auto* host = new Control(view.root());
    host->set_rect({30, 20, 1040, 660});
    auto* panel = new SettingsPanel();
    // The section is chosen before the panel joins the tree, while prepare runs after it, so
    // callbacks such as focus_row act on a panel already in place.
    panel->section = section;
    panel->open_links = false;
    host->add_child(panel);
    if (prepare) prepare(panel, view);
    QCoreApplication::processEvents();
    return view.grab_image();
  }

private slots:
  void initTestCase() {
    test_support::reset_home();
    _store = test_support::open_memory_settings();
    // A fixed fake screen keeps the Display section from varying with the machine's real monitors.
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1920, 1040)}}, 0);
  }
  void cleanupTestCase() {
    DisplayScreens::clear_fake();
    delete _store;
  }

  void gallery() {
    QList<Shot> shots;
    _store->set_value("window_mode", "windowed");
    _store->set_value("text_size", 100);
    shots.append({"Display, 100%", shot("display", [](SettingsPanel* p, Viewport&) { p->focus_row("window_size"); })});
    _store->set_value("muted", false);
    shots.append({"Audio, 100%", shot("audio")});
    shots.append({"Controls, 100%, listening",
                  shot("controls", [](SettingsPanel* p, Viewport&) { p->start_listening("ui_attack", 1); })});
    // ui_attack holds A by default, so offering A to the listening slot opens the conflict banner
    // without any key event.
    shots.append({"Controls, 100%, conflict", shot("controls", [](SettingsPanel* p, Viewport&) {
                    p->start_listening("ui_move", 1);
                    p->offer_slot(Keybinds::key_slot("A"));
                  })});
    shots.append({"Gameplay, 100%", shot("gameplay")});
    shots.append({"Notifications, 100%", shot("notifications")});
    shots.append({"Text, 100%", shot("text")});
    shots.append({"Privacy, 100%", shot("privacy")});
    _store->set_value("text_size", 130);
    shots.append({"Display, 130%", shot("display")});
    shots.append({"Controls, 130%, listening",
                  shot("controls", [](SettingsPanel* p, Viewport&) { p->start_listening("ui_defend", 0); })});
    // Restored before the checks below, because a failing QVERIFY leaves the function at once.
    _store->set_value("text_size", 100);

    const int cols = 2;
    const int cell_w = 1100, cell_h = 720, label_h = 34;
    // Rounds up so that an odd last shot still gets a row. The ten shots here give (10 + 1) / 2 =
    // 5 rows, and a sheet of 2200 by 3770 pixels.
    const int rows = int((shots.size() + cols - 1) / cols);
    QImage out(cols * cell_w, rows * (cell_h + label_h), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the caption strips are not covered by any shot.
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    QFont caption = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    caption.setPixelSize(18);
    p.setFont(caption);
    p.setPen(UiTokens::TEXT_DIM);
    // Shots fill the grid row by row. Shot 3 goes to column 1, row 1: x = 1100, y = 754, with its
    // picture 34 pixels lower, under the caption.
    for (int i = 0; i < shots.size(); ++i) {
      const int x = (i % cols) * cell_w;
      const int y = (i / cols) * (cell_h + label_h);
      p.drawText(QPointF(x + 30, y + 24), shots[i].title);
      p.drawImage(QPointF(x, y + label_h), shots[i].image);
      // Every shot put the panel's frame on the page.
      QVERIFY(shots[i].image.pixelColor(540, 40) != UiTokens::BG_PAGE);
    }
    p.end();
    const QString path = test_support::binary_dir() + "/gallery/settings.png";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(out.save(path));
  }
};

QTEST_MAIN(TestSettingsGallery)
#include "test_settings_gallery.moc"
