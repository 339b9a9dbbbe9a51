/*
 * Keeps data objects in files of their own, one file per object, and replaces each file as a
 * whole. WriteAll asks each registered object to write itself. A BaseDataObject then turns itself
 * into JSON and hands it to the controller from SerializedController::Current, which passes it to
 * the serialiser it was built with. Reads take the same path back and deliver the parsed document
 * through a callback. SetCurrent has to run before the first read or write, as both give up while
 * no controller is set.
 */
#include "save/data_objects.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/debug_logger.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"

namespace sky::Core::DataManagement {

namespace fs = std::filesystem;

// ---- Serialisers ----

void JsonSerilizer::Serialize(const fs::path& fullPath, const boost::json::value& sourceData) {
  // Written beside the file and renamed over it, so a crash leaves the old file whole.
  const fs::path temp = fullPath.string() + ".tmp";
  {
    // The block ends before the rename so that the stream is closed by then; some platforms refuse
    // to rename an open file. Truncating drops whatever an interrupted write left in the temporary
    // file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot open " + temp.string() + " for writing");
    out << eng::json::serialize(sourceData) << '\n';
    // Flushed before the check, because a full disk may only show once the buffered text really
    // goes out.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temp.string());
  }
  std::error_code ec;
  fs::rename(temp, fullPath, ec);
  if (ec) {
    // The overload with an error code does not throw, so a failed clean-up cannot take the place
    // of the exception below.
    fs::remove(temp, ec);
    throw std::runtime_error("cannot replace " + fullPath.string());
  }
}

// A file that cannot be opened and text that does not parse both give false, and FOUND is not
// called. Otherwise FOUND runs before this returns, so it may capture the caller's locals by
// reference.
bool JsonSerilizer::DeSerialize(const fs::path& fullPath, const std::function<void(const boost::json::value&)>& found) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  auto doc = eng::json::parseOrLog(text.str(), "data object " + fullPath.filename().string());
  if (!doc) return false;
  found(*doc);
  return true;
}

// Since this does not throw, WriteDataToFile returns true with this serialiser although no file
// appears.
void ProtobuffSerilizer::Serialize(const fs::path& fullPath, const boost::json::value&) {
  eng::log::info("fullPath:" + fullPath.string());
}

bool ProtobuffSerilizer::DeSerialize(const fs::path&, const std::function<void(const boost::json::value&)>&) {
  return false;
}

std::unique_ptr<ISerialiser> SerializedController::CreateSerilizer(SceneConfigurator::SerializableType serilizableType) {
  switch (serilizableType) {
    case SceneConfigurator::SerializableType::Protobuf: return std::make_unique<ProtobuffSerilizer>();
    case SceneConfigurator::SerializableType::Json: return std::make_unique<JsonSerilizer>();
    default:
      throw std::out_of_range("serilizableType: " + std::to_string(static_cast<int>(serilizableType)));
  }
}

SerializedController::SerializedController(SceneConfigurator::SerializableType type)
    : _curSerialiser(CreateSerilizer(type)) {}

void SerializedController::Serialize(const fs::path& fullPath, const boost::json::value& sourceData) {
  _curSerialiser->Serialize(fullPath, sourceData);
}

bool SerializedController::DeSerialize(const fs::path& fullPath,
                                       const std::function<void(const boost::json::value&)>& found) {
  return _curSerialiser->DeSerialize(fullPath, found);
}

namespace {
// Guards the pointer only, not the use of the controller: what Current returns is valid until the
// next SetCurrent destroys it.
std::mutex g_currentMutex;
std::unique_ptr<SerializedController> g_current;
}  // namespace

SerializedController* SerializedController::Current() {
  std::lock_guard lock(g_currentMutex);
  return g_current.get();
}

void SerializedController::SetCurrent(std::unique_ptr<SerializedController> controller) {
  std::lock_guard lock(g_currentMutex);
  g_current = std::move(controller);
}

// ---- Registry ----

DataController& DataController::Instance() {
  static DataController instance;
  return instance;
}

fs::path DataController::GetPathForData() { return fs::path(eng::Prefs::DefaultPath()).parent_path() / DataPath; }

// Duplicates are not filtered: an object registered twice is written twice in each pass, and one
// UnRegister removes both entries.
void DataController::Register(const std::shared_ptr<IData>& data) {
  std::lock_guard lock(mutex_);
  _allData.emplace_back(data);
}

// DATA must still be owned by a shared_ptr here. Called from the object's own destructor this
// would match nothing, as the weak references have expired by then; WriteAll drops those.
void DataController::UnRegister(const IData* data) {
  std::lock_guard lock(mutex_);
  std::erase_if(_allData, [data](const std::weak_ptr<IData>& w) {
    auto p = w.lock();
    return p && p.get() == data;
  });
}

void DataController::UnRegisterAll() {
  std::lock_guard lock(mutex_);
  _allData.clear();
}

// Includes objects that have died since the last WriteAll.
std::size_t DataController::Count() const {
  std::lock_guard lock(mutex_);
  return _allData.size();
}

void DataController::WriteAll() {
  std::vector<std::weak_ptr<IData>> dataList;
  {
    // Works on a copy so that the mutex is free while objects write: a Write that registers or
    // unregisters would otherwise deadlock. An object registered during the pass waits for the
    // next one.
    std::lock_guard lock(mutex_);
    dataList = _allData;
  }
  DebugLogger::Log(this, "dataList: " + std::to_string(dataList.size()));
  for (std::size_t i = 0; i < dataList.size(); ++i) {
    DebugLogger::Log(this, "dataList: " + std::to_string(i));
    if (auto data = dataList[i].lock()) {
      try {
        data->Write();
      } catch (const std::exception& e) {
        eng::log::error(std::string("DataController: a data object failed to write: ") + e.what());
      }
      continue;
    }
    std::lock_guard lock(mutex_);
    const auto& gone = dataList[i];
    // The registry may have changed since the copy, so index i cannot be used to erase. An expired
    // reference has no address to compare either; neither ordering before the other means the same
    // owner, which still works after the object is gone.
    std::erase_if(_allData, [&gone](const std::weak_ptr<IData>& w) {
      return !w.owner_before(gone) && !gone.owner_before(w);
    });
  }
}

// ---- Data objects ----

bool BaseDataObject::WriteDataToFile(const std::string& filePath) const {
  SerializedController* serializer = SerializedController::Current();
  if (!serializer) {
    eng::log::error("DataController: no serialiser; " + filePath + " not written");
    return false;
  }
  const fs::path folder = DataController::GetPathForData();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    eng::log::error("DataController: cannot create " + folder.string() + ": " + ec.message());
    return false;
  }
  // ToJson runs inside the try as well, so a record that cannot be built is logged and reported
  // like a failed write.
  try {
    serializer->Serialize(folder / filePath, ToJson());
  } catch (const std::exception& e) {
    eng::log::error(std::string("DataController: ") + e.what());
    return false;
  }
  return true;
}

bool BaseDataObject::ReadJson(const std::string& filePath, const std::function<void(const boost::json::value&)>& found) {
  SerializedController* serializer = SerializedController::Current();
  if (!serializer) return false;
  const fs::path folder = DataController::GetPathForData();
  std::error_code ec;
  // The error is not looked at: without the folder the file does not open, and the read ends in
  // false like that of any missing file.
  fs::create_directories(folder, ec);
  return serializer->DeSerialize(folder / filePath, found);
}

}  // namespace sky::Core::DataManagement
