#pragma once

#include <QRectF>
#include <QString>
#include <QStringView>

#include "state/CardView.h"
#include "state/MatchStateView.h"

class Control;
class QObject;
class TargetSpec;

// Turns target specs into rectangles in the coach's own coordinates, read
// from the match screen's node tree and the match state as they stand now.
// Nothing is kept between calls: a target that moves, comes into view or
// leaves it is found where it is each time.
//
//   const TargetResolver at(host, coach, state, "blue");
//   const QRectF cell = at.clamp_target(at.resolve(TutorialCopy::cell(4, "B")));
//
// Every failure is an empty rectangle, local to that spec: a path that names
// nothing, a node that is not a control or is hidden (itself or an
// ancestor), a card type the viewer does not hold.
class TargetResolver {
public:
  // Targets are cut this far inside the coach's edges, and short of the
  // opponent's avatar: the outline's growth and its line.
  static constexpr qreal OUTLINE_GROW = 5;
  static constexpr qreal OUTLINE_REACH = OUTLINE_GROW + 5;
  // The phone frame's nodes the coach itself looks at.
  static inline const QString M_MENU = QStringLiteral("MobileShell/Frame/TopBar/Menu");
  static inline const QString M_OPPONENT_AVATAR = QStringLiteral("MobileShell/Frame/OpponentAvatar");
  // The rows of the phone attack list carry their target's raw id under this tag.
  static inline const QByteArray TARGET_ID_TAG = QByteArrayLiteral("target_id");
  static inline const QString TARGET_ROW_PATTERN = QStringLiteral("Target_*");

  // `host` is the match screen's root, `coach` the control whose coordinates
  // the rectangles are in (none: the scene's). `mobile` picks the phone
  // frame's avatar for clamping.
  TargetResolver(const Control* host, const Control* coach, const MatchStateView& state, const QString& viewer,
                 bool mobile = false);

  bool has_host() const { return _host != nullptr; }

  // One spec (any form) to the rectangle it names; empty for nothing.
  QRectF resolve(const QString& spec) const;
  QRectF resolve(const TargetSpec& spec) const;
  // A node path, "base//pattern" included, to its on-screen rectangle.
  QRectF node_rect(const QString& path) const;
  // Cut to the coach's rectangle shrunk by OUTLINE_REACH, and short of the
  // opponent's avatar when it starts left of it (unless the phone's status
  // sheet lies over the avatar); empty when nothing is left.
  QRectF clamp_target(const QRectF& rect) const;

  // The viewer's first card of a type, in the state's order (empty view: none).
  CardView own_card_of(const QString& card_type) const;
  // The phone attack list's first row whose target is a card of that type.
  QRectF target_row_rect(const QString& card_type) const;

  // The node at `path` below `root`: a slash path, or "base//pattern", the
  // first node at any depth below base (depth first, a node before its
  // children) whose name matches the pattern. nullptr when none.
  static QObject* find(const QObject* root, const QString& path);
  static QObject* find_matching(const QObject* base, QStringView pattern);

private:
  QRectF _control_rect(const QObject* node) const;
  QRectF _union_of(const QStringList& paths) const;
  bool _avatar_covered(const QRectF& avatar) const;

  const Control* _host;
  const Control* _coach;
  MatchStateView _state;
  QString _viewer;
  bool _mobile;
};
