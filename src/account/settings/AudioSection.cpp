/*
 * Builds the volume rows and the mute toggle, and moves values between their controls and the
 * settings store. Dragging goes through on_slider, while arrow input goes through row_input and
 * step_volume. The refresh methods carry stored values back to the controls. The mute flag is
 * stored apart from the master level, so the master row shows a mix of two settings.
 */
#include "account/settings/AudioSection.h"

#include <algorithm>
#include <cmath>

#include "account/SettingsPanel.h"
#include "account/settings/Row.h"
#include "account/settings/Speaker.h"
#include "account/settings/VolumeSlider.h"
#include "core/Rec.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/audio/SfxPlayer.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/uikit/UiTokens.h"

namespace SettingsUi {

namespace {

const QString MASTER = QStringLiteral("volume");
const QString MUTED = QStringLiteral("muted");

}  // namespace

void AudioSection::build() {
  volume_row(MASTER, QStringLiteral("Master volume"), QStringLiteral("The speaker button mutes everything."), true);
  volume_row(QStringLiteral("music_volume"), QStringLiteral("Music"), QStringLiteral("How loud the music can get."),
             false);
  volume_row(SettingsPanel::EFFECTS_KEY, QStringLiteral("Effects"), QStringLiteral("Clicks, moves, hits and the rest."),
             false);
  toggle_row(QStringLiteral("mute_unfocused"), QStringLiteral("Mute when the window isn’t focused"),
             QStringLiteral("Sound stops when you switch to another window."));
}

// The name "Value" set here is the one refresh_volume looks up, so the two must change together. A
// speaker is added just for the master row.
Row* AudioSection::volume_row(const QString& key, const QString& label, const QString& hint, bool master) {
  auto* box = new HBoxContainer();
  box->setObjectName(QStringLiteral("Volume"));
  box->set_separation(16);
  if (master) {
    auto* speaker = new Speaker();
    speaker->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    connect(speaker, &Button::pressed, this, &AudioSection::flip_mute);
    box->add_child(speaker);
  }
  auto* slider = new VolumeSlider();
  slider->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  // The key is captured by copy because the reference parameter is gone by the time the slider
  // moves.
  connect(slider, &Slider::value_changed, this, [this, key](double v) { on_slider(key, v); });
  if (key == SettingsPanel::EFFECTS_KEY) {
    // The click lets the player hear the level just set, changed or not.
    connect(slider, &Slider::drag_ended, this, [] { SfxPlayer::ask(QStringLiteral("ui_click")); });
  }
  box->add_child(slider);
  Label* value = SettingsPanel::_display_label(QString(), 22, UiTokens::TEXT);
  value->setObjectName(QStringLiteral("Value"));
  value->set_custom_minimum_size(QSizeF(SettingsPanel::VALUE_WIDTH, 0));
  value->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  box->add_child(value);
  return add_row(key, label, hint, KIND_SLIDER, box);
}

// An arrow moves the level by one step in the given direction. Other input flips the mute on the
// master row and does nothing on the other slider rows.
void AudioSection::row_input(Row* r, bool arrow, int direction) {
  if (r->kind != KIND_SLIDER) return Section::row_input(r, arrow, direction);
  if (arrow)
    step_volume(r->key, direction * SettingsPanel::VOLUME_STEP);
  else if (r->key == MASTER)
    flip_mute();
}

// A muted master counts as 0, matching what its row shows. With a stored level of 70 and a delta
// of 5, the result is 5 when muted and 75 when not.
void AudioSection::step_volume(const QString& key, int delta) {
  SettingsStore* s = store();
  if (!s) return;
  const bool muted_master = key == MASTER && Rec::truth(s->get_value(MUTED));
  const int before = int(Rec::whole(s->get_value(key)));
  const int result = std::clamp((muted_master ? 0 : before) + delta, 0, 100);
  if (muted_master) s->set_value(MUTED, false);
  pick(key, result);
  // The store is read again after the pick, so the click sounds only when the level really
  // changed. A step up at 100 is clamped to 100 and stays silent.
  if (key == SettingsPanel::EFFECTS_KEY && int(Rec::whole(s->get_value(key))) != before)
    SfxPlayer::ask(QStringLiteral("ui_click"));
}

void AudioSection::on_slider(const QString& key, double value) {
  SettingsStore* s = store();
  if (!s) return;
  const int n = int(std::lround(value));
  // Moving the master slider always unmutes.
  if (key == MASTER && Rec::truth(s->get_value(MUTED))) s->set_value(MUTED, false);
  // The rounded level is written only if it differs, so a drag from 49.6 to 50.4 stores 50 once.
  if (n != int(Rec::whole(s->get_value(key)))) s->set_value(key, n);
}

// Only the flag changes. The stored master level survives, so unmuting brings it back.
void AudioSection::flip_mute() { pick(MUTED, !Rec::truth(value(MUTED))); }

void AudioSection::refresh_row(Row* r) {
  if (r->kind == KIND_SLIDER)
    refresh_volume(r);
  else
    Section::refresh_row(r);
}

void AudioSection::refresh_volume(Row* r) {
  auto* slider = r->control ? r->control->find_as<VolumeSlider>(QStringLiteral("Slider")) : nullptr;
  Label* value = r->control ? r->control->find_as<Label>(QStringLiteral("Value")) : nullptr;
  auto* speaker = r->control ? r->control->find_as<Speaker>(QStringLiteral("Speaker")) : nullptr;
  const bool muted = Rec::truth(store()->get_value(MUTED));
  // Mute changes the look of the master row alone; music and effects keep showing their own
  // levels.
  const bool muted_master = r->key == MASTER && muted;
  const int level = int(Rec::whole(store()->get_value(r->key)));
  if (slider) {
    slider->set_value(muted_master ? 0 : level, true);
    slider->muted_look = muted_master;
    slider->update();
  }
  if (value) {
    value->set_text(muted_master ? SettingsPanel::VOLUME_OFF : QString::number(level));
    value->set_font_color(muted_master ? UiTokens::TEXT_MUTE : UiTokens::TEXT);
  }
  if (speaker) speaker->set_muted(muted);
}

}  // namespace SettingsUi
