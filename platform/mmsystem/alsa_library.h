// libasound, opened when a sound device, the mixer's control device or the sequencer is
// first asked for (kernel/optional_library.h). The PCM streams, the mixer backend and the
// sequencer ports call it as `alsa::name`.
#pragma once

#include <alsa/asoundlib.h>

#include <memory>

#include "kernel/optional_library.h"

// The library's _alloca macros call it directly: the blocks are made with the _malloc
// and _free functions instead.
#define ZQ_ALSA_FUNCTIONS(X)                                                                  \
    X(snd_lib_error_set_handler)                                                              \
    X(snd_config_update_free_global)                                                          \
    X(snd_pcm_open)                                                                           \
    X(snd_pcm_close)                                                                          \
    X(snd_pcm_nonblock)                                                                       \
    X(snd_pcm_state)                                                                          \
    X(snd_pcm_prepare)                                                                        \
    X(snd_pcm_start)                                                                          \
    X(snd_pcm_drop)                                                                           \
    X(snd_pcm_drain)                                                                          \
    X(snd_pcm_avail_update)                                                                   \
    X(snd_pcm_delay)                                                                          \
    X(snd_pcm_writei)                                                                         \
    X(snd_pcm_readi)                                                                          \
    X(snd_pcm_get_params)                                                                     \
    X(snd_pcm_hw_params_malloc)                                                               \
    X(snd_pcm_hw_params_free)                                                                 \
    X(snd_pcm_hw_params_any)                                                                  \
    X(snd_pcm_hw_params_set_access)                                                           \
    X(snd_pcm_hw_params_set_format)                                                           \
    X(snd_pcm_hw_params_set_channels)                                                         \
    X(snd_pcm_hw_params_set_rate)                                                             \
    X(snd_pcm_hw_params_set_buffer_time_near)                                                 \
    X(snd_pcm_hw_params_set_period_time_near)                                                 \
    X(snd_pcm_hw_params)                                                                      \
    X(snd_pcm_sw_params_malloc)                                                               \
    X(snd_pcm_sw_params_free)                                                                 \
    X(snd_pcm_sw_params_current)                                                              \
    X(snd_pcm_sw_params_get_boundary)                                                         \
    X(snd_pcm_sw_params_set_start_threshold)                                                  \
    X(snd_pcm_sw_params)                                                                      \
    X(snd_mixer_open)                                                                         \
    X(snd_mixer_close)                                                                        \
    X(snd_mixer_attach)                                                                       \
    X(snd_mixer_selem_register)                                                               \
    X(snd_mixer_load)                                                                         \
    X(snd_mixer_get_hctl)                                                                     \
    X(snd_mixer_poll_descriptors_count)                                                       \
    X(snd_mixer_poll_descriptors)                                                             \
    X(snd_mixer_handle_events)                                                                \
    X(snd_mixer_first_elem)                                                                   \
    X(snd_mixer_elem_next)                                                                    \
    X(snd_hctl_ctl)                                                                           \
    X(snd_ctl_card_info_malloc)                                                               \
    X(snd_ctl_card_info_free)                                                                 \
    X(snd_ctl_card_info)                                                                      \
    X(snd_ctl_card_info_get_name)                                                             \
    X(snd_mixer_selem_get_name)                                                               \
    X(snd_mixer_selem_get_index)                                                              \
    X(snd_mixer_selem_is_active)                                                              \
    X(snd_mixer_selem_is_playback_mono)                                                       \
    X(snd_mixer_selem_is_capture_mono)                                                        \
    X(snd_mixer_selem_has_playback_channel)                                                   \
    X(snd_mixer_selem_has_capture_channel)                                                    \
    X(snd_mixer_selem_has_playback_volume)                                                    \
    X(snd_mixer_selem_has_playback_volume_joined)                                             \
    X(snd_mixer_selem_has_playback_switch)                                                    \
    X(snd_mixer_selem_has_capture_volume)                                                     \
    X(snd_mixer_selem_has_capture_volume_joined)                                              \
    X(snd_mixer_selem_has_capture_switch)                                                     \
    X(snd_mixer_selem_has_capture_switch_exclusive)                                           \
    X(snd_mixer_selem_get_capture_group)                                                      \
    X(snd_mixer_selem_get_playback_volume_range)                                              \
    X(snd_mixer_selem_get_capture_volume_range)                                               \
    X(snd_mixer_selem_get_playback_volume)                                                    \
    X(snd_mixer_selem_get_capture_volume)                                                     \
    X(snd_mixer_selem_get_playback_switch)                                                    \
    X(snd_mixer_selem_get_capture_switch)                                                     \
    X(snd_mixer_selem_set_playback_volume)                                                    \
    X(snd_mixer_selem_set_playback_volume_all)                                                \
    X(snd_mixer_selem_set_capture_volume)                                                     \
    X(snd_mixer_selem_set_capture_volume_all)                                                 \
    X(snd_mixer_selem_set_playback_switch_all)                                                \
    X(snd_mixer_selem_set_capture_switch_all)                                                 \
    X(snd_mixer_selem_is_enumerated)                                                          \
    X(snd_mixer_selem_is_enum_capture)                                                        \
    X(snd_mixer_selem_get_enum_items)                                                         \
    X(snd_mixer_selem_get_enum_item_name)                                                     \
    X(snd_mixer_selem_get_enum_item)                                                          \
    X(snd_mixer_selem_set_enum_item)                                                          \
    X(snd_seq_open)                                                                           \
    X(snd_seq_set_client_name)                                                                \
    X(snd_seq_client_id)                                                                      \
    X(snd_seq_client_info_malloc)                                                             \
    X(snd_seq_client_info_free)                                                               \
    X(snd_seq_client_info_set_client)                                                         \
    X(snd_seq_client_info_get_client)                                                         \
    X(snd_seq_client_info_get_name)                                                           \
    X(snd_seq_query_next_client)                                                              \
    X(snd_seq_port_info_malloc)                                                               \
    X(snd_seq_port_info_free)                                                                 \
    X(snd_seq_port_info_set_client)                                                           \
    X(snd_seq_port_info_set_port)                                                             \
    X(snd_seq_port_info_get_port)                                                             \
    X(snd_seq_port_info_get_name)                                                             \
    X(snd_seq_port_info_get_capability)                                                       \
    X(snd_seq_port_info_get_type)                                                             \
    X(snd_seq_query_next_port)                                                                \
    X(snd_seq_get_any_port_info)                                                              \
    X(snd_seq_create_simple_port)                                                             \
    X(snd_seq_delete_simple_port)                                                             \
    X(snd_seq_connect_to)                                                                     \
    X(snd_seq_event_output_direct)                                                            \
    X(snd_midi_event_new)                                                                     \
    X(snd_midi_event_free)                                                                    \
    X(snd_midi_event_encode)

namespace zq::mm {

ZQ_OPTIONAL_LIBRARY(alsa, ZQ_ALSA_SONAME, ZQ_ALSA_FUNCTIONS)

// Whether libasound is there (opened on the first call). The first time it is found, its
// own error printing is silenced: failures reach the programs as result codes.
bool AlsaReady();
// Whether AlsaReady has found the library; asks without opening it.
bool AlsaOpened();

// One of the library's parameter or information blocks, made by its _malloc function and
// freed by its _free; empty when memory ran out.
template <typename T>
using AlsaBlock = std::unique_ptr<T, void (*)(T*)>;

}  // namespace zq::mm
