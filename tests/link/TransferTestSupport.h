/*
 * Helpers shared by the transfer tests. ErrorMessage rebuilds the text a user sees for a protocol
 * error from a fixed table. OwnJob fills a TransferJob for an own-brand register with IRC number
 * 3, and RunTransfer runs a TransferEngine over a ScriptedLink. The IRC number in the table's code
 * 29 text matches the Irc that OwnJob sets, so a run of such a job can be checked against
 * ErrorMessage.
 */
#pragma once

#include "link/ScriptedLink.h"
#include "model/text/EKomError.h"
#include "platform/CodePage.h"
#include "support/Cp1250Text.h"

#include <QString>

#include <map>
#include <utility>

namespace transfer_test {

// The message of a protocol error as the user reads it, in Czech (12000) or English (27000);
// the IRC number of the tests is 3.
inline std::string ErrorMessage(int code, int languageBase)
{
    // Keyed by error code; each pair holds the Czech text first and the English one second.
    static const std::map<int, std::pair<const char *, const char *>> texts = {
        {4, {"pokladna bez odpovědi", "ECR does not answer"}},
        {5, {"chyba při přenostu dat po lince", "error in progress data at line"}},
        {9, {"chyba při navazování spojení", "connection not available"}},
        {11, {"nesprávná odpověď na ENQ", "incorrect answer to ENQ"}},
        {12, {"nesprávná odpověď na DTX", "incorrect answer to DTX"}},
        {13, {"nesprávná odpověď na DRQ", "incorrect answer to DRQ"}},
        {14, {"na data není odpověď ACK", "not responce ACK for data"}},
        {16, {"nesouhlasí kontrolní součet", "incorrect checksum"}},
        {17, {"pokladna není připravena komunikovat", "ECR not able to start communicate."}},
        {21, {"nesouhlasí model pokladny", "incorrect model of ECR"}},
        {26, {"V pokladně není místo - OVERFLOW", "Memory ECR is still full - OVERFLOW"}},
        {27, {"Reset nebyl proveden, pokladna zaneprázdněna", "Reset crashed, ECR bussy"}},
        {28, {"Chyba ve služební informaci", "Error at communicate register"}},
        {29,
         {"Pokladna číslo \"3\" je v síti IRC zaneprázdněna", "Cash Register No. \"3\" at net IRC is bussy"}},
        {30, {"Komunikace v IRC neodstartována", "Communicate at  IRC not started"}},
        {31,
         {"Síť IRC je bez odpovědi - síť pravděpodobně rozpojena",
          "Net IRC does not answer - the cable is probably not connected"}},
        {56, {"Sort není přípustný", "Sort není přípustný"}},
        {58, {"Klíč není v poloze OFF", "No \"OFF mode\" lock-key"}},
    };
    // at() throws std::out_of_range for a code missing from the table, so a test asking for an
    // unknown code fails at once instead of comparing against an empty text.
    const auto &pair = texts.at(code);
    // Codes below 10 are padded to two digits: 4 gives "#04:", 16 gives "#16:".
    const std::string number = (code < 10 ? "#0" : "#") + std::to_string(code) + ":";
    // Only 27000 picks the English text; any other language base gets the Czech one.
    return number + Cp(languageBase == 27000 ? pair.second : pair.first);
}

// Own-brand, non-fiscal register of the given model; IRC number 3.
inline TransferJob OwnJob(bool send, const std::string &model = "ECR 512T/512TF")
{
    TransferJob job;
    job.SendMode = send;
    job.ModelName = model;
    job.EnqCode = 0xE9;
    job.DrqCode = 0xD9;
    job.DtxCode = 0xD0;
    job.Irc = 3;
    return job;
}

inline TransferResults RunTransfer(ScriptedLink &link, const TransferJob &job, ITransferUi *ui = nullptr)
{
    // The scripted link fills both the link argument and the place where the serial-line test
    // passes a SteadyTransferClock; ui may stay null.
    TransferEngine engine(link, link, ui);
    return engine.Run(job);
}

} // namespace transfer_test
