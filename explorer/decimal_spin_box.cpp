#include "decimal_spin_box.h"

namespace kvirla {

QString DecimalSpinBox::withLocalePoint(QString text) const {
    const QChar point = locale().decimalPoint().front();
    // The other of the two separators is read as the decimal point; these
    // boxes hold small numbers that are never written with thousands.
    return text.replace(point == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','), point);
}

QValidator::State DecimalSpinBox::validate(QString& text, int& position) const {
    text = withLocalePoint(text);
    return QDoubleSpinBox::validate(text, position);
}

double DecimalSpinBox::valueFromText(const QString& text) const {
    return QDoubleSpinBox::valueFromText(withLocalePoint(text));
}

void DecimalSpinBox::fixup(QString& text) const {
    text = withLocalePoint(text);
    QDoubleSpinBox::fixup(text);
}

} // namespace kvirla
