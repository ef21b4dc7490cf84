// CvTools: remote control of TV and satellite signal meters.
#include <QApplication>

#include "ProcessSetup.h"
#include "ProgramStart.h"

int main(int argc, char** argv) {
  cv::SetUpProcess();
  QApplication app(argc, argv);
  return cv::RunCvTools();
}
