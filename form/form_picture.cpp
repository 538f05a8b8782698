/*
 * Wraps the form's own pixel buffer, so the form must outlive the image.
 */
#include "form_picture.h"

#include "main_form.h"

namespace kvirla {

QImage pictureOf(const MainForm& form) {
    return QImage(reinterpret_cast<const uchar*>(form.pixels().data()), MainForm::Width,
                  MainForm::Height, MainForm::Width * 4, QImage::Format_RGB32);
}

} // namespace kvirla
