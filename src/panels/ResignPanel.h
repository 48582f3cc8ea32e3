#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

#include "engine/StyleBox.h"
#include "engine/layout/BoxContainer.h"
#include "state/Team.h"

class Button;
class Label;
class PanelContainer;

// The words of one yes-or-no sheet: the panel's node name, its title and
// body (an empty body hides it), the two labels and the confirm button's node
// name. The callers' questions are the constants and makers below.
struct ConfirmCopy {
  QString node_name;
  QString title;
  QString body;
  QString keep_text;
  QString confirm_text;
  QString confirm_node;
};

// A two-button confirmation for a parchment sheet: a title, a body, an
// outlined keep button and a red confirm button. Without a copy it asks to
// resign the match and names the opponent who would win; with `set_copy` it
// asks any other yes-or-no question. It only emits signals: the caller closes
// the sheet and acts.
//
//   auto* ask = new ResignPanel();
//   ask->bind_viewer("blue", "Rodazo Zav");
//   connect(ask, &ResignPanel::resign_pressed, this, &Main::resign);
//   layer->push_panel(ask, ResignPanel::WIDTH,
//                     {.top = ResignPanel::TOP, .padding = ResignPanel::PADDING});
//
// Its style factories and button constants are the shared look of every
// parchment button (round-end panel, in-match menu).
class ResignPanel : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int WIDTH = 600;
  static constexpr int TOP = 260;
  static constexpr std::array<int, 4> PADDING{52, 52, 52, 92};
  static constexpr int INNER_WIDTH = 496;
  static constexpr int GAP = 14;
  static constexpr int ACTIONS_MARGIN = 14;
  static constexpr int ACTIONS_GAP = 14;
  static constexpr int TITLE_FONT = 40;
  static constexpr int BODY_FONT = 20;
  static constexpr double BODY_LINE = 28.0;
  static constexpr int BUTTON_HEIGHT = 56;
  static constexpr int BUTTON_FONT = 22;
  static constexpr int BUTTON_PAD_X = 22;
  static constexpr int BUTTON_BORDER = 3;
  static constexpr int BUTTON_INSET = 4;
  static constexpr QColor KEEP_HOVER_FILL{0x3a, 0x2c, 0x1e, 26};  // PARCHMENT_INK at alpha 0.1
  static constexpr double RESIGN_HOVER = 1.12;
  static constexpr double PRESS_DY = 2.0;

  // The sheet of the skip-the-tutorial question in a match is wider.
  static constexpr int SKIP_WIDTH = 720;
  static inline const QString TUTORIAL_BOT = QStringLiteral("Rodazo Zav");

  // The questions the match screen and the application shell ask.
  static ConfirmCopy quit_resigning_copy(const QString& other_name);
  static ConfirmCopy quit_copy();
  static ConfirmCopy skip_match_copy();
  static ConfirmCopy abandon_copy(const QString& other_name);
  static ConfirmCopy skip_tutorial_copy();

  explicit ResignPanel(QGraphicsItem* parent = nullptr);

  // "%s wins right away. This counts as a loss." for the other name, or the
  // viewer's opponent team when there is none.
  static QString body_text(const QString& viewer, const QString& other_name = QString());

  // Only before the panel enters the tree: the form is fixed when it is built.
  void set_copy(const QString& node_name, const QString& title, const QString& body, const QString& keep_text,
                const QString& confirm_text, const QString& confirm_node);
  void set_copy(const ConfirmCopy& copy);
  void bind_viewer(const QString& viewer, const QString& other_name = QString());
  void make_focusable();
  void focus_first(bool show_ring = false);

  Button* keep_button() const { return _keep; }
  Button* resign_button() const { return _confirm; }
  QString title_text() const;
  QString body_shown() const;

  // The shared parchment button looks.
  static StyleBox keep_style(bool hover);
  static StyleBox resign_edge_style();
  static StyleBox resign_face_style();

  // A face of the outlined look (`Sheet` holding `Label`) and of the red look
  // (`Sheet` around `Face` holding `Label`), as the sheets build them.
  static PanelContainer* keep_face(const QString& text, int base_font = BUTTON_FONT);
  static PanelContainer* red_face(const QString& text, int base_font = BUTTON_FONT);

signals:
  void keep_pressed();
  void resign_pressed();

public slots:
  void _on_text_size_changed();

protected:
  void entered_scene() override;

private:
  void build();
  void apply_body();
  void apply_focus();

  QString _viewer = Team::BLUE;
  QString _node_name = QStringLiteral("ResignConfirm");
  QString _title = QStringLiteral("Resign the match?");
  std::optional<QString> _fixed_body;
  QString _keep_text = QStringLiteral("Keep playing");
  QString _confirm_text = QStringLiteral("Resign");
  QString _confirm_node = QStringLiteral("Resign");
  QString _other_name;
  bool _focusable = false;
  bool _built = false;

  Label* _title_label = nullptr;
  Label* _body = nullptr;
  Button* _keep = nullptr;
  Button* _confirm = nullptr;
  PanelContainer* _keep_face = nullptr;
  PanelContainer* _confirm_face = nullptr;
};
