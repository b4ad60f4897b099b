/*
 * Reads a renderer's sorting and mask fields, and has it join the current pipeline when enabled
 * and leave when disabled; with no current pipeline, both steps do nothing.
 */
#include "platform/render/Renderer.h"

#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderPipeline.h"

namespace Platform::Render {

void Renderer::Deserialize(const FieldReader& fields)
{
    Component::Deserialize(fields);
    // A name becomes an id here, using the layers of the pipeline current at this moment, so that
    // pipeline must exist before renderers are read if its own layers are to count.
    ReadSortingLayer(fields, "sortingLayer", RenderPipeline::CurrentLayers(), _sortingLayerId);
    fields.Read("sortingOrder", _sortingOrder);
    int interaction = static_cast<int>(_maskInteraction);
    if (fields.Read("maskInteraction", interaction))
    {
        if (interaction >= 0 && interaction <= 2)
        {
            _maskInteraction = static_cast<EMaskInteraction>(interaction);
        }
        else
        {
            LogLine(
                ELogLevel::Error,
                "Renderer",
                fields.Context() + ".maskInteraction: " + std::to_string(interaction) + " is not 0, 1 or 2");
        }
    }
}

void Renderer::OnEnable()
{
    if (RenderPipeline* pipeline = RenderPipeline::Current())
    {
        pipeline->Add(*this);
    }
}

void Renderer::OnDisable()
{
    if (RenderPipeline* pipeline = RenderPipeline::Current())
    {
        pipeline->Remove(*this);
    }
}

} // namespace Platform::Render
