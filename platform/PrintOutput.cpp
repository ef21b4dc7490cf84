/*
 * Runs one print job either straight on the chosen printer or, when the printer names an output
 * file, on a PDF writer over an in-memory buffer whose bytes are written to that file in one step
 * at End. Begin and NewPage both draw through Device, so the caller's painting code is the same in
 * either case. Begin must come before End, and End is called once per job.
 */
#include "PrintOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "AtomicFile.h"

namespace cv {

PrintOutput::PrintOutput(QPrinter& printer) : printer_(printer), file_(printer.outputFileName()) {
  // An empty output file name means pages go to the printer itself, with no buffer or writer.
  if (file_.isEmpty()) return;
  buffer_ = std::make_unique<QBuffer>();
  buffer_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(buffer_.get());
  writer_->setResolution(printer.resolution());
  writer_->setPageLayout(printer.pageLayout());
  writer_->setTitle(printer.docName());
  writer_->setCreator(printer.creator());
}

PrintOutput::~PrintOutput() = default;

QPagedPaintDevice& PrintOutput::Device() {
  if (writer_) return *writer_;
  return printer_;
}

bool PrintOutput::Begin(QPainter& painter) {
  begun_ = painter.begin(&Device());
  return begun_;
}

bool PrintOutput::NewPage() { return Device().newPage(); }

PrintResult PrintOutput::End(QPainter& painter) {
  const bool begun = begun_;
  begun_ = false;
  // The && chain calls painter.end() only when Begin succeeded and the painter is still active.
  const bool ended = begun && painter.isActive() && painter.end();
  if (!writer_) return ended ? PrintResult::Printed : PrintResult::PrinterRefused;
  // Read before any write, so it tells whether a file was there before this job.
  hadEarlierFile_ = QFileInfo(file_).isFile();
  // A writer that never began holds no document, and one that is dropped unfinished holds half of
  // one: neither may reach the file.
  if (!begun) return PrintResult::PagesNotBegun;
  writer_.reset();  // finishes the document in the buffer
  const QByteArray bytes = buffer_->data();
  buffer_.reset();
  // An empty buffer is treated as an unfinished document, so it never replaces the file.
  if (!ended || bytes.isEmpty()) return PrintResult::DocumentNotFinished;
  if (WriteFileAtomically(file_, bytes, &writeError_) != SaveResult::Saved) return PrintResult::FileNotSaved;
  return PrintResult::Printed;
}

}  // namespace cv
