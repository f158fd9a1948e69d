// The user's wizard choices, with the defaults a fresh start shows.
#pragma once

#include <string>

namespace pos {

struct InstallSettings {
    int modelId = 6;                       // key into the model driver sets: 58 mm POS receipt
    std::wstring portName = L"COM1:";
    bool setDefault = false;               // make the printer the default
    bool deleteOldDriver = true;           // remove old printers and drivers first
    std::wstring printerName = L"MQ-LABEL";
    std::wstring driverName = L"MQ-LABEL";
    int listModelId = 6;                   // model row selected; also picks the test document
    int listGroupId = 2;                   // model group shown (POS)
    // The queue goes on the system's "Generic / Text Only" driver instead of
    // the maker's (for a build whose archive holds no driver files).
    bool useGenericDriver = false;
    // The new printer's properties dialog opens when the queue is made
    // (not for an unattended install).
    bool openProperties = true;
    // An unattended install that shows nothing: every outside program the
    // job starts runs hidden.
    bool quiet = false;
    // A queue of the model's driver already on the chosen port is kept and
    // used (the command line's install, run again after a cut or on a
    // machine set up before) instead of a second one named "X (1)". The
    // wizard names a new queue.
    bool reuseQueueOnPort = false;
};

}  // namespace pos
