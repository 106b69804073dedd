// The HTTP client: one kept-alive connection to port 80 of RemoteIP.
#pragma once

#include "update/net/http_message.h"
#include "update/net/index.h"
#include "update/net/transport.h"

// The name of a download that is not unpacked.
inline constexpr char16_t kArchiveName[] = u"\\Download.zip";

class HTTP_INSTANCE {
 public:
  HTTP_INSTANCE(EFI_HANDLE agent, EFI_IPv4_ADDRESS station, EFI_IPv4_ADDRESS subnet_mask);

  EFI_STATUS Connect(EFI_HANDLE device, const ADDRESS_RECORD* routes);
  EFI_STATUS Disconnect();
  // Resets the connection, so that the server does not hold it for us.
  void Abort();

  // The body of the answer to one request.
  EFI_STATUS Fetch(std::string_view host, std::string_view path, size_t max_size, Buffer& body);
  // The response that is being received, if any.
  const HttpResponse* response() const { return response_; }

  // Called over and over while the client waits, at the caller's priority level.
  void (*while_waiting)() = nullptr;

  // The results of GET_Idx and of Download_File.
  UpdateIndex IdexDataptr;
  Buffer Rom;
  std::u16string outFileName;

 private:
  using Operation = decltype(EFI_TCP4_PROTOCOL::Connect);

  EFI_STATUS Open();
  EFI_STATUS Tcp4Configure();
  EFI_STATUS Run(Operation operation, EFI_TCP4_IO_DATA* data = nullptr);
  EFI_STATUS Close(bool abort);
  // The server has closed or reset the connection since the last answer.
  bool PeerHasClosed() const;
  EFI_STATUS Exchange(std::string& request, HttpResponse& response);
  EFI_STATUS HttpTransmit(MutableByteSpan bytes);
  EFI_STATUS HTTP_RecieveFile(HttpResponse& response);

  EFI_HANDLE agent_;
  EFI_HANDLE device_ = nullptr;
  EFI_TCP4_ACCESS_POINT access_point_;
  std::vector<EFI_IP4_ROUTE_TABLE> routes_;
  const HttpResponse* response_ = nullptr;
  Completion completion_;
  // The firmware refuses a close whose event a pending token has, as one that timed out may.
  Completion closing_;
  Child<EFI_TCP4_PROTOCOL> tcp_;
};
