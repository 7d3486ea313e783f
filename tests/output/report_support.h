#pragma once
// Opening the statistics and report windows from a test, and reading printed PDFs.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <ostream>
#include <vector>

#include "controls/hovertip.h"
#include "controls/picturebutton.h"
#include "database/module1.h"
#include "output/print_support.h"
#include "output/reportform.h"
#include "support/test_support.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zvtest {

// Runs `act` on window W as soon as it is open, then cancels it when `act` left
// it open, so a failing test never hangs on a modal window.
template <class W>
void OnWindow(std::function<void(W&)> act, int tries = 100) {
  QTimer::singleShot(0, [act, tries] {
    W* w = W::existing();
    if (!w || !w->isVisible()) {
      if (tries > 0)
        OnWindow<W>(act, tries - 1);
      else
        ADD_FAILURE() << "the window is not open";
      return;
    }
    act(*w);
    if (W::existing() == w && w->isVisible()) w->close();
  });
}

// The report window and its widgets, reached by their names.
struct ReportWindow {
  explicit ReportWindow(zv::reportForm& w)
      : form(w),
        repTab(Child<QTabWidget>(&w, "repTab")),
        design(Child<QPlainTextEdit>(&w, "design")),
        fieldCombo(Child<QComboBox>(&w, "fieldCombo")),
        insertBut(Child<QPushButton>(&w, "insertBut")),
        RepBox(Child<QPlainTextEdit>(&w, "RepBox")),
        PrintCommand(Child<zv::PictureButton>(&w, "PrintCommand")),
        copyBut(Child<zv::PictureButton>(&w, "copyBut")),
        cutNote(Child<QLabel>(&w, "cutNote")),
        RTF1(Child<QPlainTextEdit>(&w, "RTF1")),
        BtnSave(Child<zv::PictureButton>(&w, "BtnSave")),
        BtnPrt(Child<zv::PictureButton>(&w, "BtnPrt")),
        YesBut(Child<QPushButton>(&w, "YesBut")),
        NoBut(Child<QPushButton>(&w, "NoBut")),
        TTP1(Child<zv::HoverTip>(&w, "TTP1")) {}
  zv::reportForm& form;
  QTabWidget* repTab;
  QPlainTextEdit* design;
  QComboBox* fieldCombo;
  QPushButton* insertBut;
  QPlainTextEdit* RepBox;
  zv::PictureButton* PrintCommand;
  zv::PictureButton* copyBut;
  QLabel* cutNote;
  QPlainTextEdit* RTF1;
  zv::PictureButton* BtnSave;
  zv::PictureButton* BtnPrt;
  QPushButton* YesBut;
  QPushButton* NoBut;
  zv::HoverTip* TTP1;
};

// Runs `act` on the report window as soon as it is open, as OnWindow does.
inline void OnReportWindow(std::function<void(ReportWindow&)> act) {
  OnWindow<zv::reportForm>([act](zv::reportForm& form) {
    ReportWindow w(form);
    act(w);
  });
}

// Fields named as given (type "Abc" unless the name ends in "#", which makes it
// "123" and is dropped) and one card per row of values.
inline void MakeDatabase(std::vector<QString> names, const std::vector<std::vector<QString>>& cards) {
  zv::SetDefaultFields();
  zv::M.setNumFields(int(names.size()));
  for (int f = 1; f <= zv::M.numFields(); ++f) {
    QString name = names[f - 1];
    zv::M.setFieldType(f, zv::FieldKind::Abc);
    if (name.endsWith(QLatin1Char('#'))) {
      name.chop(1);
      zv::M.setFieldType(f, zv::FieldKind::Number);
    }
    zv::M.setFieldName(f, name);
  }
  zv::M.setNumCards(int(cards.size()));
  for (int c = 1; c <= zv::M.numCards(); ++c)
    for (int f = 1; f <= int(cards[c - 1].size()); ++f) zv::M.setCardData(c, f, cards[c - 1][f - 1]);
}

// The text of each page, its lines with trailing blanks removed.
inline std::vector<QStringList> PdfPageLines(const QString& pdf) {
  const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  std::vector<QStringList> pages;
  for (const QString& page : text.split(QLatin1Char('\f'))) {
    QStringList lines;
    for (QString line : page.split(QLatin1Char('\n'))) {
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
      lines << line;
    }
    pages.push_back(lines);
  }
  if (!pages.empty() && pages.back().join(QString()).trimmed().isEmpty()) pages.pop_back();
  return pages;
}

}  // namespace zvtest
