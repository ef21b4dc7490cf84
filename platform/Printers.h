#pragma once
// The platform's installed printers, as the tools ask before they offer printing: the print
// system's printers and the print dialog's file printer, which writes a PDF and which every
// machine has, with or without a print system. Tests set the count the tools see.
namespace cv {

int InstalledPrinterCount();
// >= 0: InstalledPrinterCount answers this; < 0 asks the platform again.
void SetInstalledPrinterCount(int count);

}  // namespace cv
