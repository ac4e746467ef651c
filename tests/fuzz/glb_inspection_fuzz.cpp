// Fuzzes the GLB inspection. The first input byte picks the shape of the rest:
//   even: the rest is a whole file, container and all;
//   odd:  the rest is the text of a JSON chunk inside a well-formed container, which reaches
//         the glTF checks without the fuzzer first having to learn the container.
// Every inspection must also survive its own file form: written, parsed and read back equal,
// a JSON chunk the full reader accepts must be judged as its whole document is, and the fast
// reader must report the chunk as the event reader does whenever it answers.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "commands/custom_figures/glb_inspect.h"
#include "common/json_fast_read.h"
#include "common/json_pruned_read.h"
#include "common/json_text.h"
#include "common/utf8.h"
#include "support/glb_builder.h"
#include "support/json_read_cases.h"

namespace {

int memory_file(const std::string& bytes) {
  const int fd = ::memfd_create("glb", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) std::abort();
    done += static_cast<size_t>(wrote);
  }
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestu::commands;
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file =
      (data[0] & 1) != 0 ? kestu::testing::GlbBuilder().json_text(rest).bytes() : rest;

  const int fd = memory_file(file);
  auto inspection = inspect_glb_descriptor(fd, file.size());
  ::close(fd);
  if (!inspection) std::abort();  // a readable file never fails the command

  const auto& result = *inspection;
  if (result.bytes != file.size()) std::abort();
  if (result.errors.empty() && refuses_import(result.classification)) std::abort();
  if (!result.errors.empty() && !refuses_import(result.classification)) std::abort();
  if (result.warnings.size() > 1) std::abort();
  for (const std::string& error : result.errors) {
    if (!kestu::is_valid_utf8(error)) std::abort();  // answered to the page as text
    if (error.size() > 2000) std::abort();            // error texts stay short
  }

  // The chunk is built only as far as the checks read; the result must be the whole document's.
  if ((data[0] & 1) != 0) {
    std::string text = rest;
    while (!text.empty() && (text.back() == '\0' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r' || text.back() == ' ')) {
      text.pop_back();
    }
    kestu::testing::JsonReportLog fast_log;
    if (kestu::read_json_pruned_fast(text, gltf_inspected_shape(), kGltfMaxNesting, fast_log)) {
      kestu::testing::JsonReportLog event_log;
      auto events = kestu::read_json_pruned_by_events(text, gltf_inspected_shape(), kGltfMaxNesting,
                                                      event_log);
      if (!events || fast_log.text() != event_log.text()) std::abort();
    }
    if (auto full = kestu::parse_json(
            text, {.max_depth = kGltfMaxNesting, .refuse_byte_order_mark = true})) {
      CustomGlbInspection expected;
      expected.bytes = file.size();
      inspect_gltf_document(*full, expected);
      if (!(expected == result)) std::abort();
    }
  }

  const std::string file_form = to_ordered_json(result).dump(2);
  auto parsed = kestu::parse_json(file_form);
  if (!parsed) std::abort();
  auto read_back = deserialize_glb_inspection(*parsed);
  if (!read_back || !(*read_back == result)) std::abort();
  return 0;
}
