#pragma once
// Pictures kept in binary fields: any format the program can read, and JPEG
// for data whose header says nothing.
#include <QByteArray>
#include <QImage>

QImage PictureFromBytes(const QByteArray& bytes);
