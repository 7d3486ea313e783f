// Renders the user guide from its HTML source into a PDF file:
//   zv_makeguide <guide.html> <guide.pdf>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

// Exits with 2 on a wrong argument count, and with 1 when the source cannot be read or the PDF
// comes out empty; otherwise 0.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: zv_makeguide <guide.html> <guide.pdf>\n");
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "zv_makeguide: cannot read %s\n", argv[1]);
    return 1;
  }
  QTextDocument doc;
  // The default font applies only where the HTML sets no font of its own.
  doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
  doc.setHtml(QString::fromUtf8(source.readAll()));

  const QString out = QString::fromLocal8Bit(argv[2]);
  {
    QPdfWriter pdf(out);
    pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    pdf.setCreator(QStringLiteral("Zorvane"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    doc.print(&pdf);
  }
  // A missing file also has size 0, so this catches both no file and an empty one.
  if (QFile(out).size() == 0) {
    std::fprintf(stderr, "zv_makeguide: nothing was written to %s\n", argv[2]);
    return 1;
  }
  return 0;
}
