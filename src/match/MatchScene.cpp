#include "match/MatchScene.h"

#include "board/BoardTerracesView.h"
#include "board/island/IslandGeometry.h"
#include "coach/Coach.h"
#include "engine/ColorRect.h"
#include "engine/LayerPicture.h"
#include "engine/Named.h"
#include "engine/layout/AspectRatioContainer.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "match/Main.h"
#include "match/chrome/BattleLog.h"
#include "match/chrome/Crest.h"
#include "match/chrome/DebugBar.h"
#include "match/chrome/Hud.h"
#include "match/chrome/StackInspector.h"
#include "match/input/ConnectionBanner.h"
#include "match/phase/BoardGrey.h"
#include "match/phase/RevealCatcher.h"
#include "panels/ContextPanel.h"
#include "panels/HandPanel.h"
#include "panels/HoverCard.h"

namespace {

// A full-screen layer that lets the pointer through until its owner says
// otherwise.
Control* full_layer(const QString& name, bool visible) {
  auto* layer = new Control();
  layer->setObjectName(name);
  layer->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  layer->set_visible(visible);
  return layer;
}

void fill(Control* control) { control->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT); }

}  // namespace

MatchScene::MatchScene(Main* owner) : screen(owner) {}

void MatchScene::make_scene_children() {
  // Back to front: the page, the desktop layout, the opponent's avatar, the
  // stack popover, the crest, the developer drawer, the notification layer.
  background = named(new ColorRect(UiTokens::BG_PAGE), Main::BACKGROUND, screen);
  fill(background);

  auto* column = named(new VBoxContainer(), Main::LAYOUT, screen);
  column->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  layout = column;
  fill(layout);
  layout->set_offsets(SIDE_MARGIN, 8, -SIDE_MARGIN, -SIDE_MARGIN);
  layout->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  column->set_separation(10);

  hud = named(new Hud(), QStringLiteral("Hud"), layout);
  hud->set_custom_minimum_size({0, HUD_HEIGHT});
  // The crest stands over the bar's left end: the bar's row starts right of
  // it, HUD_LEFT_ROOM from the screen's edge, so the round number is never
  // drawn under the crest.
  if (auto* hud_margin = hud->find_as<MarginContainer>(QStringLiteral("Margin")))
    hud_margin->set_margins(HUD_LEFT_ROOM - SIDE_MARGIN, 0, 0, 0);

  auto* frame = named(new MarginContainer(), QStringLiteral("BoardFrame"), layout);
  board_frame = frame;
  frame->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  frame->set_margins(0, 0, 0, 0);
  auto* ratio = named(new AspectRatioContainer(), QStringLiteral("Aspect"), board_frame);
  aspect = ratio;
  // The frame takes the island's own shape, so the board fills it edge to edge.
  const QPointF world = IslandGeometry::world_size();
  ratio->set_ratio(world.x() / world.y());
  ratio->set_stretch_mode(AspectRatioContainer::STRETCH_FIT);
  water = named(new PanelContainer(), QStringLiteral("Water"), aspect);
  water->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  board_slot = named(new Control(), QStringLiteral("BoardSlot"), water);
  board_slot->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);

  auto* bottom_box = named(new MarginContainer(), QStringLiteral("Bottom"), layout);
  bottom = bottom_box;
  // The panels under the board change on a refresh, a hover or a press, not
  // from one frame to the next: they keep a picture.
  LayerPicture::keep(bottom_box);
  // The viewer's portrait stands out of the banner's top edge; the room above
  // the row keeps it off the board's frame.
  bottom_box->set_margins(0, PORTRAIT_RISE, 0, 0);
  auto* row = named(new HBoxContainer(), QStringLiteral("Row"), bottom);
  row->set_separation(12);
  context = named(new ContextPanel(), QStringLiteral("ContextPanel"), row);
  context->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  context->set_custom_minimum_size({0, ContextPanel::ROW_HEIGHT});
  battle_log = named(new BattleLog(), QStringLiteral("BattleLog"), row);
  // The log takes about 30 % of the row, never less than it needs to read.
  battle_log->set_custom_minimum_size({BATTLE_LOG_MIN_WIDTH, ContextPanel::ROW_HEIGHT});
  battle_log->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  battle_log->set_stretch_ratio(BATTLE_LOG_SHARE);

  opponent_avatar = named(new AvatarFrame(), Main::OPPONENT_AVATAR, screen);
  opponent_avatar->set_side(int(AVATAR_SIDE));
  opponent_avatar->set_anchors(1, 0, 1, 0);
  opponent_avatar->set_offsets(-AVATAR_RIGHT - AVATAR_SIDE, 4, -AVATAR_RIGHT, 4 + AVATAR_SIDE);

  inspector = named(new StackInspector(), Main::STACK_INSPECTOR, screen);
  fill(inspector);

  crest = named(new Crest(), Main::CREST, screen);
  crest->set_position({CREST_LEFT, CREST_TOP});

  debug_drawer = named(new PanelContainer(), Main::DEBUG_DRAWER, screen);
  debug_drawer->set_anchors(0.5, 0, 0.5, 0);
  debug_drawer->set_offsets(-DEBUG_DRAWER_WIDTH / 2, HUD_HEIGHT + 16, DEBUG_DRAWER_WIDTH / 2, HUD_HEIGHT + 16);
  debug_drawer->set_grow_direction(Control::GROW_BOTH, Control::GROW_END);
  debug_drawer->set_visible(false);
  debug_bar = named(new DebugBar(), QStringLiteral("DebugBar"), debug_drawer);

  notifications = named(new Notifications(), Main::NOTIFICATIONS, screen);
  fill(notifications);
}

void MatchScene::make_overlays() {
  reveal_catcher = new RevealCatcher();
  place_below(reveal_catcher, notifications);
  fill(reveal_catcher);

  board_grey = new BoardGrey();
  place_below(board_grey, crest);
  fill(board_grey);

  hover = new HoverCard();
  hover->setObjectName(Main::HOVER);
  place_above(hover, inspector);
  fill(hover);

  auto* tutor = new Coach();
  tutor->setup(screen);
  coach = tutor;
  place_below(tutor, inspector);
  fill(tutor);

  connection_banner = new ConnectionBanner();
  place_above(connection_banner, notifications);
  fill(connection_banner);
}

BoardView* MatchScene::make_board() {
  BoardView* made = screen->board_factory ? screen->board_factory(nullptr) : new BoardTerracesView();
  if (!made) return nullptr;
  if (made->objectName().isEmpty()) made->setObjectName(Main::BOARD_SCENE);
  board_slot->add_child(made);
  fill(made);
  board = made;
  return made;
}

void MatchScene::make_flight_host() {
  flight_host = full_layer(Main::FLIGHT_HOST, true);
  place_above(flight_host, crest);
  fill(flight_host);
}

void MatchScene::place_below(Control* layer, Control* reference) {
  const int at = reference ? reference->index_in_parent() : -1;
  screen->add_child(layer);
  if (at >= 0) screen->move_child(layer, at);
}

void MatchScene::place_above(Control* layer, Control* reference) {
  const int at = reference ? reference->index_in_parent() : -1;
  screen->add_child(layer);
  if (at >= 0) screen->move_child(layer, at + 1);
}

QVariantMap MatchScene::overlay_order() const {
  QVariantMap out;
  const QList<Control*> children = screen->child_controls();
  for (int i = 0; i < children.size(); ++i) {
    Control* child = children[i];
    if (child->objectName().isEmpty()) continue;
    out.insert(child->objectName(), QVariantMap{{QStringLiteral("index"), i}, {QStringLiteral("z"), child->z_index()}});
  }
  return out;
}
