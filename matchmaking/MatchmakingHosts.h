#pragma once
// What the matchmaking manager needs of the menus and of the start-up object.
// The menu host, its join pages and their list models implement these.
#include <cstdint>
#include <string>

#include "game/log/EventLogSources.h"

namespace orka::matchmaking {

struct Colour {
  float red = 1, green = 1, blue = 1, alpha = 1;
  bool operator==(const Colour&) const = default;
};

// Where a picture sits in its cell; the list model gives the values meaning.
struct Placement {
  float width = 0, height = 0, x = 0, y = 0;
  bool operator==(const Placement&) const = default;
};

// The list model of a server list or a details table: rows of cells by column.
class IServerList {
 public:
  virtual ~IServerList() = default;
  // The row whose cells in the two columns hold the two texts; -1 when none.
  virtual int32_t findRow(int32_t columnA, const std::string& textA, int32_t columnB, const std::string& textB) = 0;
  virtual void appendText(int32_t column, const std::string& text, const Colour& colour) = 0;
  virtual void appendPicture(int32_t column, const std::string& picture, const Placement& placement) = 0;
  virtual void setText(int32_t row, int32_t column, const std::string& text, const Colour& colour) = 0;
  virtual void setPicture(int32_t row, int32_t column, const std::string& picture, const Placement& placement) = 0;
  // Empty when the cell does not exist.
  virtual std::string getText(int32_t row, int32_t column) = 0;
  virtual void removeRow(int32_t row) = 0;
  virtual int32_t getRowCount() = 0;
  // -1 when no row is selected.
  virtual int32_t getSelectedRow() = 0;
  virtual void selectRow(int32_t row) = 0;
};

// The player's filters of a join page.
struct ServerFilters {
  int32_t pingValue = 0;
  int32_t pingMode = 0;
  std::string mod;
  bool password = false;
  bool dedicated = false;
};

class IJoinPage {
 public:
  virtual ~IJoinPage() = default;
  virtual IServerList* getServerList() = 0;
  virtual IServerList* getPlayersTable() = 0;
  virtual IServerList* getRulesTable() = 0;
  // Whether the selected server's details are on show.
  virtual bool showsDetails() = 0;
  virtual ServerFilters getFilters() = 0;
  virtual void refresh() = 0;
  // The server to select once it is listed; false when none is remembered.
  virtual bool getServerToSelect(std::string& address, std::string& port) = 0;
  virtual void forgetServerToSelect() = 0;
  // The active browser's state (BrowseIdle ... BrowseListFailed).
  virtual void browsingStateChanged(uint32_t /*state*/) {}
};

// The menu host as the manager sees it.
class IMatchmakingMenu {
 public:
  virtual ~IMatchmakingMenu() = default;
  virtual int32_t getConnectionType() = 0;
  // Set while the internet join page is the active browser.
  virtual bool isInternetBrowsing() = 0;
  virtual IJoinPage* getInternetPage() = 0;
  virtual IJoinPage* getLanPage() = 0;
  virtual int32_t getServerCount() = 0;
  virtual void refreshBrowsingStatus() = 0;
  virtual void setExpectedServerTotal(int32_t total) = 0;
};

// The start-up object's answers the host and the lists read.
class IMatchmakingSetup : public ks::IEventLogSetup {
 public:
  virtual std::string getLanguageName() = 0;
  virtual bool hasDisplay() = 0;
  // Over the last frames; meaningful only with a display.
  virtual float getAverageFps() = 0;
  virtual int32_t getCpuSpeedMhz() = 0;
  virtual std::string getServerInfoPicture(const std::string& modId) = 0;
  // Whether a server of that mod and map mod can be joined here.
  virtual bool hasMod(const std::string& modId, const std::string& mapModName) = 0;

 protected:
  ~IMatchmakingSetup() = default;
};

// Connection types of the player's settings.
constexpr int32_t CTModem28Kbps = 1;
constexpr int32_t CTModem56Kbps = 2;
constexpr int32_t CTCable128Kbps = 3;
constexpr int32_t CTCable256Kbps = 4;
constexpr int32_t CTLanT1 = 5;

}  // namespace orka::matchmaking
