// The system messages of the codes the program meets, in English and, where
// a Chinese system words it, in Chinese. A code the table lacks has no
// message, as FormatMessageW fails for an unknown code.
#include "platform/sim/sim_basic_services.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

struct ErrorText {
    Win32Error code;
    const wchar_t* english;
    const wchar_t* chinese;  // null: the English text serves
};

constexpr ErrorText kTexts[] = {
    {0, L"The operation completed successfully.", L"操作成功完成。"},
    {1, L"Incorrect function.", L"函数不正确。"},
    {2, L"The system cannot find the file specified.", L"系统找不到指定的文件。"},
    {3, L"The system cannot find the path specified.", L"系统找不到指定的路径。"},
    {5, L"Access is denied.", L"拒绝访问。"},
    {6, L"The handle is invalid.", L"句柄无效。"},
    {8, L"Not enough memory resources are available to process this command.", L"存储空间不足，无法处理此命令。"},
    {13, L"The data is invalid.", L"数据无效。"},
    {21, L"The device is not ready.", L"设备未就绪。"},
    {31, L"A device attached to the system is not functioning.", L"连到系统上的设备没有发挥作用。"},
    {32, L"The process cannot access the file because it is being used by another process.",
     L"另一个程序正在使用此文件，进程无法访问。"},
    {50, L"The request is not supported.", L"不支持该请求。"},
    {53, L"The network path was not found.", L"找不到网络路径。"},
    {87, L"The parameter is incorrect.", L"参数错误。"},
    {112, L"There is not enough space on the disk.", L"磁盘空间不足。"},
    {121, L"The semaphore timeout period has expired.", L"信号灯超时时间已到。"},
    {122, L"The data area passed to a system call is too small.", L"传递给系统调用的数据区域太小。"},
    {124, L"The system call level is not correct.", L"系统调用级别不正确。"},
    {127, L"The specified procedure could not be found.", L"找不到指定的程序。"},
    {183, L"Cannot create a file when that file already exists.", L"当文件已存在时，无法创建该文件。"},
    {234, L"More data is available.", L"更多数据可用。"},
    {258, L"The wait operation timed out.", L"等待的操作过时。"},
    {259, L"No more data is available.", L"没有可用的数据了。"},
    {995, L"The I/O operation has been aborted because of either a thread exit or an application request.",
     L"由于线程退出或应用程序请求，已中止 I/O 操作。"},
    {997, L"Overlapped I/O operation is in progress.", L"重叠 I/O 操作在进行中。"},
    {1051, L"A stop control has been sent to a service that other running services are dependent on.",
     L"已将停止控制发送给其他正在运行的服务所依赖的服务。"},
    {1052, L"The requested control is not valid for this service.", L"所请求的控件对此服务无效。"},
    {1053, L"The service did not respond to the start or control request in a timely fashion.",
     L"服务没有及时响应启动或控制请求。"},
    {1055, L"The service database is locked.", L"服务数据库已锁定。"},
    {1056, L"An instance of the service is already running.", L"服务的实例已在运行中。"},
    {1058, L"The service cannot be started, either because it is disabled or because it has no enabled devices associated with it.",
     L"无法启动服务，原因可能是已被禁用或与其相关联的设备没有启动。"},
    {1060, L"The specified service does not exist as an installed service.", L"指定的服务未安装。"},
    {1061, L"The service cannot accept control messages at this time.", L"服务此时无法接受控制信息。"},
    {1062, L"The service has not been started.", L"服务尚未启动。"},
    {1068, L"The dependency service or group failed to start.", L"依存服务或组无法启动。"},
    {1167, L"The device is not connected.", L"设备未连接。"},
    {1168, L"Element not found.", L"找不到元素。"},
    {1223, L"The operation was canceled by the user.", L"操作已被用户取消。"},
    {1244, L"The operation being requested was not performed because the user has not been authenticated.",
     L"由于用户尚未被验证，不能执行所要求的操作。"},
    {1460, L"This operation returned because the timeout period expired.", L"超时时间已到，操作返回。"},
    {1722, L"The RPC server is unavailable.", L"RPC 服务器不可用。"},
    {1796, L"The specified port is unknown.", L"指定的端口未知。"},
    {1797, L"The printer driver is unknown.", L"打印机驱动程序未知。"},
    {1798, L"The print processor is unknown.", L"打印处理器未知。"},
    {1801, L"The printer name is invalid.", L"打印机名无效。"},
    {1802, L"The printer already exists.", L"打印机已经存在。"},
    {1804, L"The specified datatype is invalid.", L"指定的数据类型无效。"},
    {1805, L"The environment specified is invalid.", L"指定的环境无效。"},
    {1813, L"The specified resource type cannot be found in the image file.", L"在映像文件中找不到指定的资源类型。"},
    {1814, L"The specified resource name cannot be found in the image file.", L"在映像文件中找不到指定的资源名。"},
    {1905, L"The printer has been deleted.", L"打印机已被删除。"},
    {3000, L"The specified print monitor is unknown.", L"指定的打印监视器未知。"},
    {3001, L"The specified printer driver is currently in use.", L"指定的打印机驱动程序当前正在使用。"},
    {3023, L"The specified printer driver was not found on the system and needs to be downloaded.",
     L"在系统上找不到指定的打印机驱动程序，需要下载。"},
    {3006, L"The specified print monitor has already been installed.", L"已安装指定的打印监视器。"},
    {3013, L"The printer driver is known to be unreliable.", L"已知此打印机驱动程序不可靠。"},
    {3014, L"The printer driver is known to harm the system.", L"已知此打印机驱动程序会损害系统。"},
    {3015, L"The specified printer driver package is currently in use.", L"指定的打印机驱动程序包当前正在使用。"},
    {10060, L"A connection attempt failed because the connected party did not properly respond after a period of time, or established connection failed because connected host has failed to respond.",
     L"由于连接方在一段时间后没有正确答复或连接的主机没有反应，连接尝试失败。"},
    {10061, L"No connection could be made because the target machine actively refused it.",
     L"由于目标计算机积极拒绝，无法连接。"},
};

}  // namespace

std::wstring SimErrorTexts::message(Win32Error code, std::uint16_t languageId) {
    if (m_.faults.take(L"FormatMessageW")) return {};
    for (const auto& t : kTexts) {
        if (t.code != code) continue;
        const wchar_t* text = (languageId == 2052 && t.chinese) ? t.chinese : t.english;
        return std::wstring(text) + L"\r\n";
    }
    return {};
}

}  // namespace pos::sim
