// Picture bytes into a picture box: a window with one PictureBox, Picture_SetBytes with
// the fuzzed bytes, so Qt's image readers (GIF, JPEG, PNG, BMP and whatever else is
// installed) see what a site could send as a cover, within kPictureByteLimit.
//
// Input: the picture bytes.
//
// Rules checked: the box shows a picture exactly when the bytes decode to an image, and
// setting no bytes empties it again.
#include <QApplication>
#include <QByteArray>
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/window.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr const char* kBox = "图片框_封面";

mozhou::ui::Window* box_window = nullptr;

// Qt carries no coverage counters, so the fuzzer would see every picture alike and keep
// one seed only. Branches of this target's own tell pictures apart by what the reader
// makes of them: format, frame count, reader error, depth and size class. Each branch
// holds a distinct empty asm statement, so none is merged away.
#define FEEDBACK_MARK(n) asm volatile("# picture feedback " #n)

void MarkSide(int side) {
  if (side <= 0) {
    FEEDBACK_MARK(1);
  } else if (side < 16) {
    FEEDBACK_MARK(2);
  } else if (side < 256) {
    FEEDBACK_MARK(3);
  } else if (side < 4096) {
    FEEDBACK_MARK(4);
  } else {
    FEEDBACK_MARK(5);
  }
}

void Feedback(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format == "gif") FEEDBACK_MARK(10);
  else if (format == "png") FEEDBACK_MARK(11);
  else if (format == "jpeg" || format == "jpg") FEEDBACK_MARK(12);
  else if (format == "bmp") FEEDBACK_MARK(13);
  else if (format == "ico" || format == "cur") FEEDBACK_MARK(14);
  else if (format == "pbm" || format == "pgm" || format == "ppm") FEEDBACK_MARK(15);
  else if (format == "xbm" || format == "xpm") FEEDBACK_MARK(16);
  else if (format.isEmpty()) FEEDBACK_MARK(17);
  else FEEDBACK_MARK(18);

  const int frames = reader.imageCount();
  if (frames <= 0) FEEDBACK_MARK(20);
  else if (frames == 1) FEEDBACK_MARK(21);
  else FEEDBACK_MARK(22);
  const QSize announced = reader.size();
  MarkSide(announced.width());
  MarkSide(announced.height());

  const QImage image = reader.read();
  switch (reader.error()) {
    case QImageReader::UnknownError: FEEDBACK_MARK(30); break;
    case QImageReader::FileNotFoundError: FEEDBACK_MARK(31); break;
    case QImageReader::DeviceError: FEEDBACK_MARK(32); break;
    case QImageReader::UnsupportedFormatError: FEEDBACK_MARK(33); break;
    case QImageReader::InvalidDataError: FEEDBACK_MARK(34); break;
  }
  switch (image.depth()) {
    case 0: FEEDBACK_MARK(40); break;
    case 1: FEEDBACK_MARK(41); break;
    case 8: FEEDBACK_MARK(42); break;
    case 16: FEEDBACK_MARK(43); break;
    case 24: FEEDBACK_MARK(44); break;
    case 32: FEEDBACK_MARK(45); break;
    case 64: FEEDBACK_MARK(46); break;
    default: FEEDBACK_MARK(47); break;
  }
  MarkSide(image.width());
  MarkSide(image.height());
  if (image.hasAlphaChannel()) FEEDBACK_MARK(50);
  if (image.colorCount() > 0) FEEDBACK_MARK(51);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  mozhou::ui::EnsureApplication();
  mozhou::ui::WindowSpec spec{"封面", 0, 0, 240, 300, {}};
  spec.controls.push_back(
      mozhou::ui::ControlSpec{mozhou::ui::ControlKind::PictureBox, kBox, "", 0, 10, 10, 170, 210, ""});
  box_window = new mozhou::ui::Window(spec, {});  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  box_window->Picture_SetBytes(kBox, bytes);
  const QByteArray view = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const bool decodes = !bytes.empty() && !QImage::fromData(view).isNull();
  Feedback(view);
  FUZZ_CHECK(box_window->Picture_IsEmpty(kBox) == !decodes);

  box_window->Picture_SetBytes(kBox, std::string());
  FUZZ_CHECK(box_window->Picture_IsEmpty(kBox));
  return 0;
}
