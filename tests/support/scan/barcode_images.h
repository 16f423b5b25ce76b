#pragma once

#include <ZXing/BarcodeFormat.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <QVideoFrame>

// `text` drawn as a code of `format` by ZXing's writer, black on white, `codeSize` large, in the
// middle of a white picture of `canvas` size (a camera frame's).
QImage barcodeImage(ZXing::BarcodeFormat format, const QString& text, QSize codeSize = {400, 400},
                    QSize canvas = {1280, 720});

// The picture as a camera frame of `pixelFormat`: NV12 (planar brightness and colour), YUYV
// (packed), ARGB8888 or an RGB format that Qt maps to a QImage format (BGRA8888, RGBA8888).
QVideoFrame videoFrame(const QImage& image, QVideoFrameFormat::PixelFormat pixelFormat);
