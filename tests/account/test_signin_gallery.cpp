/*
 * Builds each picture from scratch: a fresh viewport, client and drawer get a fixed profile and a
 * start state, a small callback pushes them further, and the result is grabbed as an image. All
 * images are gathered first, then scaled onto one captioned sheet and also saved one by one.
 * Server answers are imitated by emitting the client's signals or by handing the editor a result.
 * The checks cover only the writing of the files, so a drawer that merely looks wrong does not
 * fail the test.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

#include "account/ProfileEditor.h"
#include "account/SignInDrawer.h"
#include "board/AvatarArt.h"
#include "core/FrameClock.h"
#include "engine/Button.h"
#include "engine/LineEdit.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"
#include "support/TestSupport.h"
#include "support/TestViewport.h"

namespace {

// Carries no "owned" entry, unlike account().
QVariantMap guest() {
  return {{"id", "p1"},         {"is_guest", true}, {"username", "Guest 1042"},
          {"avatar", "archer"}, {"frame", "steel"}, {"banner", "night"},
          {"wins", 3},          {"losses", 5}};
}

// The worn avatar, frame and banner are all in the owned lists; a key left out of them, such as
// the frame "amethyst", serves as a locked one.
QVariantMap account() {
  return {{"id", "p2"},
          {"is_guest", false},
          {"username", "Ada Lovelace"},
          {"avatar", "mage"},
          {"frame", "gold"},
          {"banner", "twilight"},
          {"wins", 41},
          {"losses", 17},
          {"owned", QVariantMap{{"avatars", QVariantList{"knight", "bluff", "militia", "archer", "mage", "dragon"}},
                                {"frames", QVariantList{"steel", "gold"}},
                                {"banners", QVariantList{"night", "twilight"}}}}};
}

}  // namespace

// Renders every state of the sign-in drawer, and the profile editor with its
// preview card and each section open, into build/gallery/signin.png for a
// person to look at.
class TestSignInGallery : public QObject {
  Q_OBJECT

  static QImage shot(const QString& state, const QVariantMap& profile,
                     const std::function<void(SignInDrawer*, GameClient*)>& fill = {}) {
    TestViewport ui({1440, 900});
    GameClient client;
    auto* backdrop = new Control(ui.root());
    backdrop->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    backdrop->set_draw_hook([backdrop](QPainter* p) {
      // A stand-in for the title screen behind the dim.
      p->fillRect(backdrop->rect(), UiTokens::BG_PAGE);
      p->setPen(UiTokens::TEXT_MUTE);
      QFont f = UiTokens::display_font(400);
      f.setPixelSize(96);
      p->setFont(f);
      p->drawText(QPointF(120, 260), QStringLiteral("DUNEHOLME"));
    });
    auto* drawer = new SignInDrawer();
    drawer->client = &client;
    drawer->profile = PlayerProfileView(profile);
    ui.root()->add_child(drawer);
    // Only the sign-in state gets a remembered e-mail; the others start with an empty string.
    drawer->open(state, state == SignInDrawer::STATE_SIGNIN ? QStringLiteral("ada@example.org") : QString(), true);
    // The drawer runs 20 frames before `fill` touches it, so the callback works on an opened
    // drawer. Deferred calls it causes are then flushed, and 3 more frames run before the grab.
    ui.frames(20);
    if (fill) fill(drawer, &client);
    FrameClock::instance().flush_deferred();
    ui.frames(3);
    return ui->grab_image();
  }

private slots:
  // Qt Test runs this once before gallery(), so the avatar art is installed before the first shot.
  void initTestCase() { AvatarArt::install(); }

  void gallery() {
    struct Tile {
      QString title;
      QImage image;
    };
    QList<Tile> tiles;
    tiles.append({"first: play as a guest, the sign-in form folded", shot(SignInDrawer::STATE_FIRST, {})});
    tiles.append({"first, unfolded", shot(SignInDrawer::STATE_FIRST, {}, [](SignInDrawer* d, GameClient*) {
                    // The name must belong to a Button: qobject_cast gives null for other types.
                    qobject_cast<Button*>(d->control_named("SignInLink"))->activate();
                  })});
    tiles.append({"signin with a remembered e-mail, after a wrong password",
                  shot(SignInDrawer::STATE_SIGNIN, {}, [](SignInDrawer* d, GameClient* c) {
                    d->password_field()->set_text("secret-words");
                    // Emitted after the field is filled, as a refusal would follow a submitted
                    // form. The first argument names the refused field.
                    emit c->field_rejected("password", "Wrong e-mail or password.");
                  })});
    tiles.append({"create, a guest's step 1 after a rejected e-mail",
                  shot(SignInDrawer::STATE_CREATE, guest(), [](SignInDrawer* d, GameClient* c) {
                    d->email_field()->set_text("ada@example");
                    d->password_field()->set_text("secret-words");
                    emit c->field_rejected("email", "Enter a valid e-mail address.");
                  })});
    tiles.append(
        {"step2 on the guest path: the avatar section, the name available",
         shot(SignInDrawer::STATE_FIRST, guest(), [](SignInDrawer* d, GameClient*) {
           qobject_cast<Button*>(d->control_named("GuestPrimary"))->activate();
           // The checked name equals the username in guest(), and the answer is handed over
           // directly, with no request made.
           d->editor()->apply_name_check(NameCheckView(QVariantMap{{"name", "Guest 1042"}, {"available", true}}));
         })});
    tiles.append({"profile: the frame section, two frames owned, focus on a locked cell",
                  shot(SignInDrawer::STATE_PROFILE, account(), [](SignInDrawer* d, GameClient*) {
                    d->editor()->toggle_section("frame");
                    // The frame section is opened first, then focus goes to a cell for a frame
                    // missing from account()'s owned list.
                    FocusLinks::give(d->editor()->cell_for("frame", "amethyst"), true);
                  })});
    tiles.append({"profile: the banner section, a taken name",
                  shot(SignInDrawer::STATE_PROFILE, account(), [](SignInDrawer* d, GameClient* c) {
                    d->editor()->toggle_section("banner");
                    d->editor()->set_name_text("Grace");
                    emit c->field_rejected("name", "That name is taken.");
                  })});
    tiles.append({"profile: all sections folded, a refused banner",
                  shot(SignInDrawer::STATE_PROFILE, account(), [](SignInDrawer* d, GameClient* c) {
                    emit c->field_rejected("banner", "You don't own that banner.");
                    d->editor()->toggle_section("banner");
                  })});
    tiles.append({"delete, an account, the word typed",
                  shot(SignInDrawer::STATE_PROFILE, account(), [](SignInDrawer* d, GameClient*) {
                    qobject_cast<Button*>(d->control_named("DeleteAccount"))->activate();
                    // The spaces around the word are deliberate input: the tile shows how the
                    // drawer treats a padded entry.
                    d->set_confirm_text(" DELETE ");
                  })});
    tiles.append(
        {"delete, a guest, nothing typed", shot(SignInDrawer::STATE_CREATE, guest(), [](SignInDrawer* d, GameClient*) {
           qobject_cast<Button*>(d->control_named("GuestDelete"))->activate();
         })});

    const double scale = 0.6;
    const int tw = int(1440 * scale), th = int(900 * scale);
    // Rounds up so an odd last tile still gets a row: 10 tiles give (10 + 1) / 2 = 5 rows.
    const int cols = 2, rows = int((tiles.size() + cols - 1) / cols);
    // With 864 x 540 tiles the sheet is 20 + 2 * 884 = 1788 wide and 40 + 5 * 580 = 2940 high.
    QImage out(20 + cols * (tw + 20), 40 + rows * (th + 40), QImage::Format_ARGB32_Premultiplied);
    out.fill(UiTokens::BG_BAR);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont caption = UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD);
    caption.setPixelSize(18);
    p.setFont(caption);
    p.setPen(UiTokens::TEXT_DIM);
    for (int i = 0; i < tiles.size(); ++i) {
      // Tile 3 falls in column 1, row 1: x = 20 + 884 = 904, y = 40 + 580 = 620. Its caption's
      // baseline is at 610, in the 40-pixel strip above the picture.
      const int x = 20 + (i % cols) * (tw + 20), y = 40 + (i / cols) * (th + 40);
      p.drawText(QPointF(x, y - 10), tiles[i].title);
      p.drawImage(QRectF(x, y, tw, th), tiles[i].image);
    }
    p.end();
    const QString path = test_support::binary_dir() + "/gallery/signin.png";
    // QImage::save() does not create folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(out.save(path));
    // Every tile at full size too, for a closer look.
    QDir().mkpath(test_support::binary_dir() + "/gallery/signin");
    // Numbers start at 1 and are padded to two digits, 01.png to 10.png, in the order the tiles
    // were appended; inserting a tile renumbers those after it.
    for (int i = 0; i < tiles.size(); ++i)
      QVERIFY(tiles[i].image.save(test_support::binary_dir() +
                                  QStringLiteral("/gallery/signin/%1.png").arg(i + 1, 2, 10, QChar('0'))));
  }
};

QTEST_MAIN(TestSignInGallery)
#include "test_signin_gallery.moc"
