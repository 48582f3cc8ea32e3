/*
 * Takes four pictures at each of two text sizes and pastes them, with captions, into one sheet
 * saved as a PNG. Each picture comes from a viewport of its own, which is settled before it is
 * grabbed. All of them share the settings store made in initTestCase, which carries the text size,
 * and the form's draft is cleared around each form picture so that no text wanders into the next
 * one.
 */
#include <QDir>
#include <QPainter>
#include <QtTest>

#include <functional>

#include "account/DisplayScreens.h"
#include "account/SettingsPanel.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/LineEdit.h"
#include "engine/Viewport.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"
#include "news/SuggestionForm.h"
#include "support/MemorySettings.h"
#include "support/TestSupport.h"

// Renders the two parchment forms into build/gallery/forms.png so a person
// can judge the look: the display confirmation mid-count, and the suggestion
// form empty, filled and with a field error, at text sizes 100 and 130.
class TestFormsGallery : public QObject {
  Q_OBJECT

  static constexpr int W = 1280;
  static constexpr int H = 900;
  // Made in initTestCase and deleted in cleanupTestCase; the pictures write their settings through
  // it in between.
  SettingsStore* _store = nullptr;

  struct Shot {
    QString title;
    QImage image;
  };

  // Handling events can queue further deferred calls, so a second flush runs those before the
  // picture is taken.
  static void settle() {
    FrameClock::instance().flush_deferred();
    QCoreApplication::processEvents();
    FrameClock::instance().flush_deferred();
  }

  QImage confirm_shot() {
    Viewport view;
    view.resize(W, H);
    view.show();
    view.set_canvas_size({W, H});
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    auto* host = new Control(view.root());
    // Centres the panel: (1280 - 1040) / 2 and (900 - 660) / 2 both leave 120 on each side.
    host->set_rect({(W - 1040) / 2.0, (H - 660) / 2.0, 1040, 660});
    auto* panel = new SettingsPanel();
    panel->open_links = false;
    host->add_child(panel);
    _store->set_value("window_mode", "windowed");
    _store->set_value("window_size", "1280x720");
    panel->demo_confirm(9.4);
    settle();
    return view.grab_image();
  }

  QImage form_shot(const std::function<void(SuggestionForm*)>& fill) {
    // The draft belongs to the class and not to one form, so a text left by an earlier picture
    // would fill the one meant to be empty.
    SuggestionForm::clear_draft();
    Viewport view;
    view.resize(W, H);
    view.show();
    view.set_canvas_size({W, H});
    auto* page = new ColorRect(UiTokens::BG_PAGE, view.root());
    page->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    auto* form = new SuggestionForm();
    form->account_email = "ada@example.org";
    view.root()->add_child(form);
    settle();
    // The form is settled first so that fill works on a finished form, and again afterwards so
    // that its changes are in the picture. The empty case passes no function, and calling an empty
    // std::function would throw.
    if (fill) fill(form);
    settle();
    const QImage image = view.grab_image();
    SuggestionForm::clear_draft();
    return image;
  }

private slots:
  void initTestCase() {
    test_support::reset_home();
    _store = test_support::open_memory_settings();
    DisplayScreens::set_fake({{QSize(1920, 1080), QSize(1920, 1040)}}, 0);
  }
  void cleanupTestCase() {
    DisplayScreens::clear_fake();
    delete _store;
  }

  void gallery() {
    QList<Shot> shots;
    for (int pct : {100, 130}) {
      // Written before any page of this round is built, so both forms start at the right text
      // size.
      _store->set_value("text_size", pct);
      const QString at = QStringLiteral(", %1%").arg(pct);
      shots.append({"Display confirmation, 9.4 s left" + at, confirm_shot()});
      shots.append({"Suggestion, empty" + at, form_shot({})});
      shots.append({"Suggestion, filled" + at, form_shot([](SuggestionForm* f) {
                      f->set_kind("balance");
                      f->set_text(
                          "Archers feel a little cheap in the second round: two of them hold a lane against "
                          "anything. Maybe one more coin?");
                      f->contact_box()->activate();
                    })});
      shots.append({"Suggestion, field error" + at, form_shot([](SuggestionForm* f) {
                      f->set_kind("bug");
                      f->set_text("The round-end ribbon hides the board on small windows.");
                      f->contact_box()->activate();
                      f->email_field()->set_text("ada@");
                      f->show_error("email", "Enter an e-mail address we can answer.");
                    })});
    }
    _store->set_value("text_size", 100);

    const int cols = 4;
    const int label_h = 34;
    // Rounds up, so a part-filled last row still gets its space: 8 shots make (8 + 3) / 4 = 2
    // rows, 9 would make 3.
    const int rows = int((shots.size() + cols - 1) / cols);
    QImage out(cols * W, rows * (H + label_h), QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    QFont caption = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    caption.setPixelSize(20);
    p.setFont(caption);
    p.setPen(UiTokens::TEXT_DIM);
    for (int i = 0; i < shots.size(); ++i) {
      const int x = (i % cols) * W;
      // Each row is a caption strip plus a picture, 934 high. Shot 5 lands in column 1 of row 1,
      // at x 1280 and y 934.
      const int y = (i / cols) * (H + label_h);
      p.drawText(QPointF(x + 24, y + 25), shots[i].title);
      p.drawImage(QPointF(x, y + label_h), shots[i].image);
      // Every shot has its parchment sheet in the middle of the window.
      QVERIFY(shots[i].image.pixelColor(W / 2, H / 2) != UiTokens::BG_PAGE);
      // The middle pixel must differ from the page and panel colours, which catches a form that
      // never appeared. Whether it looks right is left to the eye.
      QVERIFY(shots[i].image.pixelColor(W / 2, H / 2) != UiTokens::BG_PANEL);
    }
    p.end();
    const QString path = test_support::binary_dir() + "/gallery/forms.png";
    // QImage::save does not create folders, so the gallery folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(out.save(path));
  }
};

QTEST_MAIN(TestFormsGallery)
#include "test_forms_gallery.moc"
