#pragma once
// A small file store for data objects that keep a file of their own, apart from the key-value store:
// each object registers with the process-wide registry, which asks every one still alive to write
// itself at every pause; files live in "Data" under the persistent data folder and are written by
// the serialiser the scene configurator chooses (JSON, or a Protocol Buffers choice that writes
// nothing). Nothing in the game registers a data object yet.
#include <boost/json/fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sky::Core::SceneConfigurator {
enum class SerializableType { None = 0, Protobuf = 1, Json = 2 };
}  // namespace sky::Core::SceneConfigurator

namespace sky::Core::DataManagement {

class IData {
 public:
  virtual ~IData() = default;
  virtual void Write() = 0;
};

class ISerialiser {
 public:
  virtual ~ISerialiser() = default;
  // Writes the record's JSON (members in declaration order) to FULLPATH; throws when it cannot.
  virtual void Serialize(const std::filesystem::path& fullPath, const boost::json::value& sourceData) = 0;
  // Reads FULLPATH back; calls FOUND with the document when there is one. False when there is none.
  virtual bool DeSerialize(const std::filesystem::path& fullPath,
                           const std::function<void(const boost::json::value&)>& found) = 0;
};

// JSON files: the compact text and one line break, UTF-8 without byte-order mark.
class JsonSerilizer final : public ISerialiser {
 public:
  void Serialize(const std::filesystem::path& fullPath, const boost::json::value& sourceData) override;
  bool DeSerialize(const std::filesystem::path& fullPath,
                   const std::function<void(const boost::json::value&)>& found) override;
};

// The Protocol Buffers choice: logs the path and writes nothing; reads yield nothing.
class ProtobuffSerilizer final : public ISerialiser {
 public:
  void Serialize(const std::filesystem::path& fullPath, const boost::json::value& sourceData) override;
  bool DeSerialize(const std::filesystem::path& fullPath,
                   const std::function<void(const boost::json::value&)>& found) override;
};

// Nothing implements it: an object that writes itself to a coded output stream.
class IProtobuffSerializer {
 public:
  virtual ~IProtobuffSerializer() = default;
  virtual void WriteTo(std::string& codedOutput) const = 0;
};

class SerializedController final : public ISerialiser {
 public:
  // Throws std::out_of_range naming "serilizableType" for None (or any other value).
  explicit SerializedController(SceneConfigurator::SerializableType type);
  static std::unique_ptr<ISerialiser> CreateSerilizer(SceneConfigurator::SerializableType serilizableType);

  void Serialize(const std::filesystem::path& fullPath, const boost::json::value& sourceData) override;
  bool DeSerialize(const std::filesystem::path& fullPath,
                   const std::function<void(const boost::json::value&)>& found) override;

  // The run's serialiser, set by the start-up; null until then.
  static SerializedController* Current();
  static void SetCurrent(std::unique_ptr<SerializedController> controller);

 private:
  std::unique_ptr<ISerialiser> _curSerialiser;
};

class DataController {
 public:
  static constexpr const char* DataPath = "Data";

  // The run's registry.
  static DataController& Instance();
  // The persistent data folder joined with "Data".
  static std::filesystem::path GetPathForData();

  // Any thread. The registry holds weak references: it never keeps an object alive.
  void Register(const std::shared_ptr<IData>& data);
  // Removes every reference to DATA itself (identity).
  void UnRegister(const IData* data);
  void UnRegisterAll();
  // Asks every object still alive to write itself, in registration order, and drops the rest. A
  // write that fails is logged and the others are still written.
  void WriteAll();
  std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::weak_ptr<IData>> _allData;
};

class BaseDataObject : public IData {
 public:
  // The object's file name under the "Data" folder.
  virtual std::string DataPath() const = 0;
  // The record's members in declaration order.
  virtual boost::json::value ToJson() const = 0;
  void Write() override { WriteDataToFile(DataPath()); }

 protected:
  // Creates the folder when missing and writes through the run's serialiser; false (logged) when
  // there is none or the write failed.
  bool WriteDataToFile(const std::string& filePath) const;
  // T::FromJson(const boost::json::value&) builds the object; none when the file is missing.
  template <class T>
  static std::optional<T> ReadDataFromFile(const std::string& filePath) {
    std::optional<T> out;
    ReadJson(filePath, [&out](const boost::json::value& v) { out = T::FromJson(v); });
    return out;
  }

 private:
  static bool ReadJson(const std::string& filePath, const std::function<void(const boost::json::value&)>& found);
};

}  // namespace sky::Core::DataManagement
