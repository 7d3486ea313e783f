#pragma once
// The speed panel: a slider from "Slow" to "Fast" and a Pause / Resume button.
// Created for each animated arrangement and closed at its end.
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "controls/firstuse.h"

namespace zv {

// The slider's positions 1..9 and the steps they set (0 for any other position).
double StepOfPosition(int position);

class FrmSpeed : public QWidget, public FirstUse<FrmSpeed> {
  Q_OBJECT
  friend FirstUse<FrmSpeed>;
  static FrmSpeed* make();
 public:
  // FirstUse: the open panel; instance() makes (and loads) one when there is none.

  // Moves the slider to position 1..9 as the pupil would: a new position sets the step.
  void setSliderPosition(int position);

 public slots:
  void BtnPause_Click();
  void BtnResume_Click();
  void Slider1_Change(int position);

 signals:
  // The step or the stop flag changed (pause, resume, a new position, the
  // panel closed): a waiting glide looks at them again.
  void stepChanged();

 protected:
  explicit FrmSpeed(QWidget* parent);
  ~FrmSpeed() override;
  void Form_Load();
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* Label1 = nullptr;   // "Slow"
  QLabel* Label2 = nullptr;   // "Fast"
  QSlider* Slider1 = nullptr;
  QPushButton* BtnPause = nullptr;
  QPushButton* BtnResume = nullptr;
};

}  // namespace zv
