// The network user: name, identifier and rights from the network shell; whether the
// program's directory is a network drive; the date and time stamp of the usage log.
#pragma once
#include <cstdint>
#include <string>

constexpr uint8_t UserNameLength = 47;
constexpr uint8_t SupervisorLevel = 0x33;   // read and write security level 3

extern std::string UserId;       // eight hex digits of the bindery object ID; empty off the network
extern bool NetWarePresent;      // the shell gave a connection and its information

// Function E3h: returns the completion code, 0 on success.
uint8_t NetWareRequest(const uint8_t* request, uint8_t* reply);
// The login name (message 40 without a network user); also sets UserId and NetWarePresent.
std::string GetNetworkUserName();
bool IsRemoteDrive();
bool HasSupervisorRights();
// A supervisor's rights over one data file: IsSupervisor, and the file really lies in a
// directory of his (or he is root). A directory of his own whose files are links to the
// shared ones makes nobody a supervisor of those.
bool IsSupervisorOf(const std::string& name);
// "DD.MM.YYYY HH:MM:SS".
std::string DateTimeText();
