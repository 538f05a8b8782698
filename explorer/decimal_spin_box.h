#pragma once

#include <QDoubleSpinBox>

namespace kvirla {

// A spin box of decimals that takes both separators: "1.5" and "1,5" are the
// same number wherever the user is, and the box shows it with the decimal
// point of the user's language.
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;

private:
    QString withLocalePoint(QString text) const;
};

} // namespace kvirla
