#pragma once

#include <QPlainTextEdit>

namespace pi {

// The box of several lines of the forms: a text pasted or dropped into it keeps its line
// breaks and no other control character (a tab becomes a blank), as text::sinControles says.
class CuadroTexto : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CuadroTexto(QWidget* padre = nullptr, const QString& nombre = {});

  protected:
    void insertFromMimeData(const QMimeData* origen) override;
};

}  // namespace pi
