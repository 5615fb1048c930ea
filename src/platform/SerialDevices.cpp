/*
 * Maps COM numbers to Linux device paths and lists the serial devices present. DeviceOfCom looks
 * for a COM number, in this order: the VITM_COM<n> variable, the map filled by Assume, the
 * registry value, and finally /dev/ttyS<n-1>. Present walks sysfs class/tty and drops built-in
 * ports with no UART behind them. It reads the USB identity from the ancestor directories, merges
 * in the by-id links, and sorts the result. SearchCandidates combines the two: it first takes COM
 * numbers whose device is present, then gives the remaining USB and ACM devices the lowest free
 * numbers.
 */
#include "platform/SerialDevices.h"

#include "platform/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

// A process-wide map, filled by Assume and emptied by ForgetAssumed. DeviceOfCom consults it after
// the environment and before the registry.
std::map<int, Path> &AssumedDevices()
{
    static std::map<int, Path> assumed;
    return assumed;
}

std::string ValueName(int com)
{
    return "SerialDeviceCOM" + std::to_string(com);
}

// An unset variable and one set to an empty string both give "", which callers treat as not
// mapped.
std::string EnvDevice(int com)
{
    const std::string var = "VITM_COM" + std::to_string(com);
    const char *mapped = std::getenv(var.c_str());
    return mapped ? mapped : "";
}

// An empty variable counts as unset, so VITM_SYSFS_ROOT="" still means /sys.
Path FolderFromEnv(const char *name, const char *def)
{
    const char *value = std::getenv(name);
    return Path(value && *value ? value : def);
}

// The first line of a sysfs attribute, without its line end; empty when it cannot be read.
std::string Attribute(const fs::path &file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // getline already drops '\n'; this also strips '\r' and trailing spaces, so "FTDI \r" becomes
    // "FTDI". A file that cannot be opened leaves the line empty.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

bool StartsWith(const std::string &text, const char *prefix)
{
    // rfind starting at position 0 can only match there, so this is a plain prefix test.
    return text.rfind(prefix, 0) == 0;
}

bool IsBuiltInName(const std::string &name)
{
    // "ttyS0" and "ttyS12" count as built-in. "ttyS" alone and "ttySAC0" do not, since the rest of
    // the name must be all digits, so "ttySAC0" ends up as Kind::Other.
    return StartsWith(name, "ttyS") && name.size() > 4 &&
           std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

SerialDevice::Kind KindOfName(const std::string &name)
{
    if (IsBuiltInName(name))
        return SerialDevice::Kind::BuiltIn;
    if (StartsWith(name, "ttyUSB"))
        return SerialDevice::Kind::Usb;
    if (StartsWith(name, "ttyACM"))
        return SerialDevice::Kind::Acm;
    return SerialDevice::Kind::Other;
}

// A built-in port answers the serial driver when the driver found a UART behind it: the
// kernel gives every possible ttyS a node, most of them with port type 0 (none).
bool BuiltInAnswers(const std::string &name)
{
    const fs::path type = SerialDevices::SysfsRoot().Fs() / "class" / "tty" / name / "type";
    const std::string value = Attribute(type);
    // A missing type file reads as empty and counts as no answer.
    return !value.empty() && value != "0";
}

// Manufacturer, product, vendor and product id and serial number from the USB device above
// the tty in the sysfs tree.
void ReadUsbIdentity(const fs::path &ttyEntry, SerialDevice &device)
{
    std::error_code ec;
    // The tty's device link is resolved to its real sysfs path, whose parents lead up to the USB
    // device.
    fs::path at = fs::canonical(ttyEntry / "device", ec);
    if (ec)
        return;
    const fs::path root = fs::canonical(SerialDevices::SysfsRoot().Fs(), ec);
    // The walk stops after six levels, at the sysfs root or at the filesystem root. A tty with no
    // USB ancestor therefore keeps an empty UsbId.
    for (int level = 0; level < 6 && !at.empty() && at != root && at != at.root_path(); ++level) {
        if (fs::exists(at / "idVendor", ec)) {
            const std::string vendor = Attribute(at / "idVendor");
            const std::string product = Attribute(at / "idProduct");
            device.UsbId = vendor + ":" + product;
            const std::string maker = Attribute(at / "manufacturer");
            const std::string name = Attribute(at / "product");
            // When both texts are present the result is "maker name"; when only one is present, it
            // is used alone; when neither is, the result is empty.
            device.Description = maker.empty() ? name : name.empty() ? maker : maker + " " + name;
            device.Serial = Attribute(at / "serial");
            return;
        }
        at = at.parent_path();
    }
}

// "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" -> "FTDI FT232R USB UART A50285BI".
std::string DescriptionFromStableName(const std::string &name)
{
    // Trace: dropping "usb-" leaves "FTDI_FT232R_USB_UART_A50285BI-if00-port0". The last "-if"
    // cuts off "-if00-port0", and underscores become spaces. A name without "-if" keeps its tail.
    std::string text = StartsWith(name, "usb-") ? name.substr(4) : name;
    if (const size_t cut = text.rfind("-if"); cut != std::string::npos)
        text.resize(cut);
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

int KindOrder(SerialDevice::Kind kind)
{
    switch (kind) {
    case SerialDevice::Kind::BuiltIn:
        return 0;
    case SerialDevice::Kind::Usb:
        return 1;
    case SerialDevice::Kind::Acm:
        return 2;
    default:
        // Other and any later kind sort last.
        return 3;
    }
}

// ttyS2 before ttyS10.
bool NameBefore(const std::string &a, const std::string &b)
{
    // Shorter names sort first, so "ttyS2" (5 characters) comes before "ttyS10" (6); names of
    // equal length compare as text.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The node a path means, links followed; the path itself when it cannot be resolved.
fs::path Resolved(const Path &path)
{
    std::error_code ec;
    fs::path real = fs::canonical(path.Fs(), ec);
    // Falling back to the path itself lets a missing node still compare by its text.
    return ec ? path.Fs() : real;
}

} // namespace

std::string SerialDevices::OwningGroup(const Path &device)
{
    struct stat info {};
    // When stat fails, when the group is root's (gid 0), or when the group is unknown, "dialout"
    // is returned.
    if (stat(device.Native().c_str(), &info) == 0 && info.st_gid != 0)
        if (const group *g = getgrgid(info.st_gid); g && g->gr_name)
            return g->gr_name;
    return "dialout";
}

std::string SerialDevices::UserName()
{
    // The effective user's account name is used first, then $USER, then "".
    if (const passwd *p = getpwuid(geteuid()); p && p->pw_name)
        return p->pw_name;
    const char *user = std::getenv("USER");
    return user ? user : "";
}

Path SerialDevices::SysfsRoot()
{
    return FolderFromEnv("VITM_SYSFS_ROOT", "/sys");
}

Path SerialDevices::ByIdFolder()
{
    return FolderFromEnv("VITM_SERIAL_BY_ID", "/dev/serial/by-id");
}

Path SerialDevices::DeviceOfCom(int com)
{
    // COM 1 with nothing mapped falls through every step to /dev/ttyS0.
    if (const std::string env = EnvDevice(com); !env.empty())
        return Path(env);
    if (const auto it = AssumedDevices().find(com); it != AssumedDevices().end())
        return it->second;
    if (Path stored = StoredDevice(com); !stored.empty())
        return stored;
    return Path("/dev/ttyS" + std::to_string(com - 1));
}

Path SerialDevices::StoredDevice(int com)
{
    // Numbers outside 1..kMaxCom return empty without reading the registry.
    if (com < 1 || com > kMaxCom)
        return {};
    return Registry().ReadPath(ValueName(com));
}

void SerialDevices::StoreDevice(int com, const Path &device)
{
    if (com < 1 || com > kMaxCom)
        return;
    // Deleting the value, rather than writing "", lets DeviceOfCom fall through to ttyS.
    Registry registry;
    if (device.empty())
        registry.DeleteValue(ValueName(com));
    else
        registry.WritePath(ValueName(com), device);
}

void SerialDevices::Assume(int com, const Path &device)
{
    if (device.empty())
        AssumedDevices().erase(com);
    else
        AssumedDevices()[com] = device;
}

void SerialDevices::ForgetAssumed()
{
    AssumedDevices().clear();
}

std::vector<SerialDevice> SerialDevices::Present()
{
    std::vector<SerialDevice> devices;
    std::error_code ec;
    const fs::path classTty = SysfsRoot().Fs() / "class" / "tty";
    // The error_code form leaves the list empty instead of throwing when class/tty is missing; the
    // walk stops at the first error.
    for (fs::directory_iterator it(classTty, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!fs::exists(it->path() / "device", ec))
            continue; // consoles and pseudo-terminals have no device behind them
        SerialDevice device;
        device.kind = KindOfName(name);
        // Only built-in ports are checked against the driver. USB, ACM and Other devices are kept
        // whenever they have a device link.
        if (device.kind == SerialDevice::Kind::BuiltIn && !BuiltInAnswers(name))
            continue;
        device.Name = name;
        device.Device = Path("/dev/" + name);
        ReadUsbIdentity(it->path(), device);
        devices.push_back(std::move(device));
    }

    // The stable names; a name whose device is not in the sysfs list (a test's stand-in) is a
    // device of its own.
    std::vector<fs::path> links;
    // The links are sorted so that when several lead to one device, the first in order becomes its
    // StableName, because a name already set is kept.
    for (fs::directory_iterator it(ByIdFolder().Fs(), ec), end; !ec && it != end; it.increment(ec))
        links.push_back(it->path());
    std::sort(links.begin(), links.end());
    for (const fs::path &link : links) {
        std::error_code linkError;
        const fs::path target = fs::canonical(link, linkError);
        if (linkError)
            continue; // the device behind the name is gone
        const std::string name = target.filename().string();
        auto same = std::find_if(devices.begin(), devices.end(), [&](const SerialDevice &d) {
            // A match is either the same kernel name or the same resolved node.
            return d.Name == name || Resolved(d.Device) == target;
        });
        if (same != devices.end()) {
            if (same->StableName.empty())
                same->StableName = Path(link);
            continue;
        }
        SerialDevice device;
        // Sysfs knows nothing of this device, so its kind comes from the target's name and its
        // description from the link's name.
        device.kind = StartsWith(name, "ttyACM") ? SerialDevice::Kind::Acm : SerialDevice::Kind::Usb;
        device.Name = name;
        device.Device = Path(target);
        device.StableName = Path(link);
        device.Description = DescriptionFromStableName(link.filename().string());
        devices.push_back(std::move(device));
    }
    // Devices are ordered by kind, then by NameBefore within a kind.
    std::sort(devices.begin(), devices.end(), [](const SerialDevice &a, const SerialDevice &b) {
        if (KindOrder(a.kind) != KindOrder(b.kind))
            return KindOrder(a.kind) < KindOrder(b.kind);
        return NameBefore(a.Name, b.Name);
    });
    return devices;
}

bool SerialDevices::IsPresent(const Path &device)
{
    std::error_code ec;
    if (device.empty() || !fs::exists(device.Fs(), ec))
        return false;
    const std::string name = Resolved(device).filename().string();
    // The node is resolved so that a by-id link to a built-in port is checked by its ttyS name.
    return !IsBuiltInName(name) || BuiltInAnswers(name);
}

namespace {
std::function<bool(const Path &)> g_refusedForTest;
}

bool SerialDevices::MayOpen(const Path &device)
{
    // The test hook is asked first, so its refusal holds even for root.
    if (g_refusedForTest && g_refusedForTest(device))
        return false;
    // AT_EACCESS checks the effective ids. Any failure other than EACCES, such as ENOENT for a
    // missing node, counts as allowed.
    return faccessat(AT_FDCWD, device.Native().c_str(), R_OK | W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

void SerialDevices::SetRefusedForTest(std::function<bool(const Path &device)> refused)
{
    g_refusedForTest = std::move(refused);
}

const SerialDevice *SerialDevices::Find(const std::vector<SerialDevice> &present, const Path &device)
{
    if (device.empty())
        return nullptr;
    // A by-id path finds the ttyUSB0 entry through its StableName or its resolved node.
    const fs::path target = Resolved(device);
    for (const SerialDevice &d : present)
        if (d.Device == device || d.StableName == device || Resolved(d.Device) == target)
            return &d;
    return nullptr;
}

std::vector<SerialDevices::Candidate>
SerialDevices::SearchCandidates(const std::vector<SerialDevice> &present)
{
    std::vector<Candidate> candidates;
    std::set<int> taken;
    std::set<fs::path> covered;
    for (int com = 1; com <= kMaxCom; ++com) {
        const bool mapped =
            !EnvDevice(com).empty() || AssumedDevices().count(com) || !StoredDevice(com).empty();
        const Path device = DeviceOfCom(com);
        if (mapped) {
            // A mapped number stays taken even when its device is absent, so an unplugged device's
            // number is never handed to another device.
            taken.insert(com);
            if (!IsPresent(device))
                continue;
        } else {
            // An unmapped COM n means ttyS<n-1>, and it counts only when Present listed that port
            // as built-in.
            const std::string name = "ttyS" + std::to_string(com - 1);
            const bool answers = std::any_of(present.begin(), present.end(), [&](const SerialDevice &d) {
                return d.kind == SerialDevice::Kind::BuiltIn && d.Name == name;
            });
            if (!answers)
                continue;
            taken.insert(com);
        }
        candidates.push_back({com, device, false});
        // Both the resolved mapping and the node of the matching present device are recorded, so a
        // by-id mapping also covers its ttyUSB entry.
        covered.insert(Resolved(device));
        if (const SerialDevice *d = Find(present, device))
            covered.insert(Resolved(d->Device));
    }
    // next only grows. With COM 1 and 3 taken, the first USB device gets 2 and the next one gets
    // 4.
    int next = 1;
    for (const SerialDevice &d : present) {
        if (d.kind == SerialDevice::Kind::BuiltIn || covered.count(Resolved(d.Device)))
            continue;
        while (next <= kMaxCom && taken.count(next))
            ++next;
        // Devices beyond the last free number are left out.
        if (next > kMaxCom)
            break;
        taken.insert(next);
        candidates.push_back({next, d.PreferredPath(), true});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.Com < b.Com; });
    return candidates;
}

} // namespace platform
