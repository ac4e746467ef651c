#include "shell/gtk/dialogs.h"

#include <cctype>
#include <filesystem>
#include <memory>

#include "shell/gtk/window_fit.h"

namespace shell::gtk {

namespace {

// A dialog gives the keyboard focus to a field it has only just shown before that field is
// realized: the file chooser's location field after ctrl+L, its name field as the save dialog
// opens. Until the next layout the window hands each key to a focus widget that has no window,
// GTK refuses it ("gtk_widget_event: assertion 'WIDGET_REALIZED_FOR_EVENT (widget, event)'
// failed") and the key is lost: the first characters typed into the field go missing. Before a
// dialog handles a key, its focus widget is realized if it is shown but not realized yet.
gboolean realize_focus_for_key(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  auto* instance = static_cast<GObject*>(g_value_get_object(&params[0]));
  if (!GTK_IS_DIALOG(instance)) return TRUE;
  GtkWidget* dialog = GTK_WIDGET(instance);
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  if (focus != nullptr && gtk_widget_get_realized(dialog) && !gtk_widget_get_realized(focus) &&
      gtk_widget_is_visible(focus)) {
    gtk_widget_realize(focus);
  }
  return TRUE;  // stay installed
}

// The hooks see every key of the process's windows; they act on dialogs alone.
void realize_dialog_focus_for_keys() {
  static const bool installed = [] {
    for (const char* signal : {"key-press-event", "key-release-event"}) {
      g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, realize_focus_for_key,
                                 nullptr, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// Carries the caller's callback through a GTK signal. Whatever ends the dialog (a response,
// or its destruction without one), the callback runs exactly once.
template <class Answer>
struct Pending {
  std::function<void(Answer)> done;
  bool answered = false;

  void answer(Answer value) {
    if (answered) return;
    answered = true;
    done(std::move(value));
  }
  // Runs when the signal handler goes away with the dialog.
  static void release(gpointer data, GClosure*) {
    std::unique_ptr<Pending> self(static_cast<Pending*>(data));
    self->answer(Answer{});
  }
};

// A dialog the page gives no title is titled with the application's name (g_set_application_name):
// GTK leaves a message dialog's title empty, and a window manager shows an untitled window by the
// program's file name.
const char* title_of(const std::string& title) {
  return title.empty() ? g_get_application_name() : title.c_str();
}

std::vector<std::string> chosen_files(GtkFileChooser* chooser) {
  std::vector<std::string> out;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* entry = names; entry != nullptr; entry = entry->next) {
    out.emplace_back(static_cast<const char*>(entry->data));
  }
  g_slist_free_full(names, g_free);
  return out;
}

const char* accept_label(GtkFileChooserAction action) {
  switch (action) {
    case GTK_FILE_CHOOSER_ACTION_SAVE:
      return "_Save";
    case GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER:
      return "_Select";
    default:
      return "_Open";
  }
}

// A dialog of GTK's own (not a portal's), so that it can be sized to the screen: GTK's chooser
// opens larger than a small laptop screen, its buttons then out of reach below the edge.
GtkWidget* new_chooser(GtkWindow* parent, const FileDialogOptions& options,
                       GtkFileChooserAction action) {
  GtkWidget* chooser = gtk_file_chooser_dialog_new(
      title_of(options.title), parent, action, "_Cancel", GTK_RESPONSE_CANCEL, accept_label(action),
      GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  // Modal, as the message dialogs are: while the user chooses, the window's page takes no clicks
  // or keys (a second press of its button would open a second dialog).
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(chooser), TRUE);
  WorkAreaFit::attach_to(GTK_WINDOW(chooser), {});
  GtkFileChooser* as_chooser = GTK_FILE_CHOOSER(chooser);
  for (const FileFilter& filter : options.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(as_chooser, gtk_filter);  // takes the floating reference
  }
  if (options.default_path && !options.default_path->empty()) {
    const std::filesystem::path path(*options.default_path);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      gtk_file_chooser_set_current_folder(as_chooser, path.c_str());
    } else {
      if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error)) {
        gtk_file_chooser_set_current_folder(as_chooser, path.parent_path().c_str());
      }
      if (action == GTK_FILE_CHOOSER_ACTION_SAVE && path.has_filename()) {
        gtk_file_chooser_set_current_name(as_chooser, path.filename().c_str());
      }
    }
  }
  return chooser;
}

template <class Answer>
void run_chooser(GtkWidget* chooser, std::function<Answer(GtkFileChooser*)> collect,
                 std::function<void(Answer)> done) {
  struct Context : Pending<Answer> {
    std::function<Answer(GtkFileChooser*)> collect;
  };
  auto context = std::make_unique<Context>();
  context->done = std::move(done);
  context->collect = std::move(collect);
  g_signal_connect_data(
      chooser, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
        auto* self = static_cast<Context*>(data);
        self->answer(response == GTK_RESPONSE_ACCEPT ? self->collect(GTK_FILE_CHOOSER(dialog))
                                                     : Answer{});
        gtk_widget_destroy(GTK_WIDGET(dialog));
      }),
      context.release(),
      +[](gpointer data, GClosure*) {
        std::unique_ptr<Context> self(static_cast<Context*>(data));
        self->answer(Answer{});
      },
      GConnectFlags{});
  realize_dialog_focus_for_keys();
  gtk_widget_show(chooser);
}

}  // namespace

std::string extension_pattern(const std::string& extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (const char c : extension) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(byte));
      pattern += static_cast<char>(std::toupper(byte));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';  // a literal glob character
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void show_open_dialog(GtkWindow* parent, const FileDialogOptions& options,
                      std::function<void(std::optional<std::vector<std::string>>)> done) {
  using Answer = std::optional<std::vector<std::string>>;
  GtkWidget* chooser = new_chooser(
      parent, options,
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), options.multiple);
  run_chooser<Answer>(
      chooser, [](GtkFileChooser* c) -> Answer { return chosen_files(c); }, std::move(done));
}

void show_save_dialog(GtkWindow* parent, const FileDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) {
  using Answer = std::optional<std::string>;
  GtkWidget* chooser = new_chooser(parent, options, GTK_FILE_CHOOSER_ACTION_SAVE);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  run_chooser<Answer>(
      chooser,
      [](GtkFileChooser* c) -> Answer {
        auto files = chosen_files(c);
        if (files.empty()) return std::nullopt;
        return files.front();
      },
      std::move(done));
}

void show_message_dialog(GtkWindow* parent, const MessageDialogOptions& options,
                         std::function<void(bool accepted)> done) {
  GtkMessageType type = GTK_MESSAGE_INFO;
  if (options.kind == "warning") type = GTK_MESSAGE_WARNING;
  if (options.kind == "error") type = GTK_MESSAGE_ERROR;
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_NONE, "%s", options.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title_of(options.title));
  if (options.cancel_label) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), options.cancel_label->c_str(), GTK_RESPONSE_CANCEL);
  }
  gtk_dialog_add_button(GTK_DIALOG(dialog), options.ok_label.value_or("OK").c_str(),
                        GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  auto context = std::make_unique<Pending<bool>>();
  context->done = std::move(done);
  g_signal_connect_data(dialog, "response",
                        G_CALLBACK(+[](GtkDialog* self_dialog, gint response, gpointer data) {
                          static_cast<Pending<bool>*>(data)->answer(response == GTK_RESPONSE_OK);
                          gtk_widget_destroy(GTK_WIDGET(self_dialog));
                        }),
                        context.release(), &Pending<bool>::release, GConnectFlags{});
  realize_dialog_focus_for_keys();
  gtk_widget_show(dialog);
}

}  // namespace shell::gtk
