#pragma once

#include <QHash>
#include <QString>

#include <array>

#include "engine/layout/BoxContainer.h"

class Button;
class Control;

// The content of the menu sheet the match screen opens during a match: a
// column of full-width buttons, each with its own signal. Resume, Settings,
// Send a suggestion, Resign and Quit; the tutorial form leads with Skip
// tutorial and drops Resign; Quit is left out when the page owns the program.
//
//   auto* menu = new MenuPanel();
//   menu->set_resign_enabled(false, "The match has not started");
//   connect(menu, &MenuPanel::settings_pressed, this, &Main::open_settings);
//   layer->push_panel(menu, MenuPanel::WIDTH,
//       {.header_text = MenuPanel::TITLE, .scrim_alpha = UiTokens::SCRIM_ROUND, .padding = MenuPanel::PADDING});
class MenuPanel : public VBoxContainer {
  Q_OBJECT
public:
  static constexpr int WIDTH = 440;
  static inline const QString TITLE = QStringLiteral("Menu");
  static constexpr std::array<int, 4> PADDING{56, 48, 56, 92};
  static constexpr std::array<int, 4> PADDING_COMPACT{56, 36, 56, 76};
  static constexpr int GAP = 14;
  static constexpr int GAP_COMPACT = 8;
  static constexpr int BUTTON_HEIGHT = 56;
  static constexpr int BUTTON_FONT = 22;
  static constexpr double DISABLED_ALPHA = 0.45;

  explicit MenuPanel(QGraphicsItem* parent = nullptr);

  void set_tutorial(bool on);
  void set_compact(bool on);
  void set_resign_enabled(bool on, const QString& why = QString());
  Button* button(const QString& name) const;
  // The entries' node names, top to bottom.
  QStringList entry_names() const;

  bool tutorial() const { return _tutorial; }
  bool compact() const { return _compact; }
  bool resign_enabled() const { return _resign_enabled; }

signals:
  void skip_pressed();
  void resume_pressed();
  void settings_pressed();
  void suggest_pressed();
  void resign_pressed();
  void quit_pressed();

private:
  enum class Look { Outlined, Red, Gold };
  void build();
  void clear_entries();
  void add_entry(const QString& name, const QString& text, Look look, void (MenuPanel::*signal)());
  void paint_resign();

  QHash<QString, Button*> _buttons;
  QHash<QString, Control*> _faces;
  QStringList _order;
  bool _resign_enabled = true;
  QString _resign_reason;
  bool _tutorial = false;
  bool _compact = false;
  bool _built = false;
};
