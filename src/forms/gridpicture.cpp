/*
 * Decodes field bytes into an image and retries as JPEG when format detection fails.
 */
#include "forms/gridpicture.h"

QImage PictureFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        picture = QImage::fromData(bytes, "JPEG");
    return picture;
}
